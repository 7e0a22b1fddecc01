# level W01 L01
# made by korvo-tool autopilot R:350:0 L:560:100 R:280:200 L:500:300 R:220:400 L:470:500 R:250:600 L:530:700 R:310:800 L:590:900 R:340:1000 L:590:1100 R:340:1200 L:590:1300 R:340:1400 L:590:1500 R:340:1600
# result: finish diamonds: 2 frames: 2359
42 down
44 up
186 down
188 up
310 down
312 up
476 down
478 up
580 down
582 up
761 down
763 up
865 down
867 up
1031 down
1033 up
1155 down
1157 up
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
