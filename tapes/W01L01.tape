# level W01 L01
# made by korvo-tool autopilot
# result: finish diamonds: 3 frames: 251
