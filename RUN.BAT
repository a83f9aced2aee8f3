@echo off
PITPROBE.COM
