// Placeholder replaced once the book table exists.
int main() { return 0; }
