# level W01 L10
# made by korvo-tool autopilot R:180:0 L:720:250 R:455:350 r:480:400
# result: finish diamonds: 3 frames: 438
14 down
16 up
159 down
161 up
340 down
342 up
345 down
347 up
