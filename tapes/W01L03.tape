# level W01 L03
# made by korvo-tool autopilot R:85:0 R:400:0 L:570:110
# result: finish diamonds: 3 frames: 258
1 down
3 up
54 down
56 up
187 down
189 up
