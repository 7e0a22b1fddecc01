# level W01 L04
# made by korvo-tool autopilot R:400:0 R:700:110 L:580:110 L:250:210 R:380:210 R:640:310
# result: finish diamonds: 3 frames: 414
50 down
52 up
100 down
102 up
182 down
184 up
238 down
240 up
327 down
329 up
370 down
372 up
