# level W01 L06
# made by korvo-tool autopilot L:600:250
# result: finish diamonds: 3 frames: 249
179 down
181 up
