# level W01 L09
# made by korvo-tool autopilot R:400:0 L:640:110 R:380:210
# result: finish diamonds: 3 frames: 401
50 down
52 up
182 down
184 up
338 down
340 up
