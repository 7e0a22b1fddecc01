# level W02 L05
# made by korvo-tool autopilot R:350:0 L:590:100 R:340:200 L:590:600 R:340:700 L:590:1100 R:340:1200 L:590:1300 R:340:1400 L:590:1800 R:340:1900 R:580:2000 L:880:2000 L:590:2000 R:340:2400 L:590:2500 R:340:2600
# result: finish diamonds: 2 frames: 2320
42 down
44 up
181 down
183 up
320 down
322 up
508 down
510 up
656 down
658 up
849 down
851 up
997 down
999 up
1138 down
1140 up
1277 down
1279 up
1471 down
1473 up
1619 down
1621 up
1659 down
1661 up
1711 down
1713 up
1760 down
1762 up
1953 down
1955 up
2101 down
2103 up
2242 down
2244 up
