# A player's first visit, for bench_process's peak memory in a window: the splash, the world
# carousel browsed to its end and back by keys, the first world's level grid, and ten seconds
# of its first level played with that level's own taps (tapes/W01L01.tape, 590 frames later).
# Run from --scene logo with a fresh data folder, so only the first level is open.
150 key Right
195 key Right
240 key Right
285 key Right
330 key Left
375 key Left
420 key Left
465 key Left
510 key Return
570 key Return
632 down
634 up
776 down
778 up
900 down
902 up
1066 down
1068 up
1170 down
1172 up
1351 down
1353 up
1455 down
1457 up
1621 down
1623 up
1745 down
1747 up
1891 down
1893 up
2030 down
2032 up
2171 down
2173 up
2310 down
2312 up
2451 down
2453 up
2590 down
2592 up
2870 down
2872 up
3011 down
3013 up
3150 down
3152 up
