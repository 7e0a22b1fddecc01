# level W01 L07
# made by korvo-tool autopilot R:400:310
# result: finish diamonds: 3 frames: 246
121 down
123 up
