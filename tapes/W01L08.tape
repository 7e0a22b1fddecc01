# level W01 L08
# made by korvo-tool autopilot R:330:0 r:430:60 L:605:220 l:485:300
# result: finish diamonds: 3 frames: 256
39 down
41 up
55 down
57 up
178 down
180 up
198 down
200 up
