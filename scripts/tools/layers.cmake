kestrano_layer(rules)                                    # rounding, number text, code page 437, device errors, paper kind
kestrano_layer(seams BELOW rules)                        # Speaker, Clock, Disk, PrinterPort, CouponMarks
kestrano_layer(console BELOW seams rules)                # the screen model: Screen, Console, keys, frames; Terminal
kestrano_layer(records BELOW rules)                      # booklet, setup record, money, due dates
kestrano_layer(files BELOW records seams rules)          # the item format, booklet and setup files, loan CSV
kestrano_layer(paper BELOW records seams rules)          # printer stream, coupon layout, page model
kestrano_layer(options BELOW paper rules)                # command-line words, usage texts, the environment
kestrano_layer(state BELOW paper files records console)  # App, screen helpers, error trap
kestrano_layer(screens BELOW state)                      # every screen
kestrano_layer(shell BELOW screens options)              # start-up and the screen loop
# The real machine, one room for each set of system libraries.
kestrano_layer(posix BELOW seams rules)                  # signals, the clock, the disk, the LPT1 port
kestrano_layer(terminal BELOW console posix)             # curses, terminfo, key and colour tables, speaker
kestrano_layer(drawing BELOW paper rules)                # page drawing, grid font, payment codes
kestrano_layer(cups BELOW posix)                         # the CUPS server, queues and jobs
kestrano_layer(destinations BELOW drawing cups posix options paper)  # the printer a job goes to
