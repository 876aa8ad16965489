; A start-up script that opens the example and stops in main: quodb -o -t demo.cmd
TAKE init.cmd,0
LOAD demo
GO main
