# level W01 L03
# made by korvo-tool autopilot R:255:0 R:525:0 L:652:110
# result: finish diamonds: 3 frames: 272
69 down
71 up
114 down
116 up
214 down
216 up
