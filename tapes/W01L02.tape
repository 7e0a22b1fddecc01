# level W01 L02
# made by korvo-tool autopilot R:300:0 R:600:70
# result: finish diamonds: 3 frames: 119
34 down
36 up
84 down
86 up
