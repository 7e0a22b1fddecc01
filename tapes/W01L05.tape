# level W01 L05
# made by korvo-tool autopilot R:120:0 R:400:0 L:580:110 R:380:210 R:660:310 L:850:310 L:560:310 R:360:410 L:580:510
# result: finish diamonds: 3 frames: 794
4 down
6 up
50 down
52 up
182 down
184 up
327 down
329 up
374 down
376 up
418 down
420 up
466 down
468 up
604 down
606 up
742 down
744 up
