# level W01 L01
# made by korvo-tool autopilot R:350:0 L:590:100 R:340:200 L:590:300 R:340:400 L:590:500 R:340:600 L:590:700 R:340:800 L:590:900 R:340:1000 L:590:1100 R:340:1200 L:590:1300 R:340:1400 L:590:1500 R:340:1600
# result: finish diamonds: 2 frames: 2359
42 down
44 up
181 down
183 up
320 down
322 up
461 down
463 up
600 down
602 up
741 down
743 up
880 down
882 up
1021 down
1023 up
1160 down
1162 up
1301 down
1303 up
1440 down
1442 up
1581 down
1583 up
1720 down
1722 up
1861 down
1863 up
2000 down
2002 up
2141 down
2143 up
2280 down
2282 up
