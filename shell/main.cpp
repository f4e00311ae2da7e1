// Start-up of the program; the main window comes with the shell layer.
int main() { return 0; }
