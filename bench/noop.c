/* A static program that only returns: the floor for a call that never reaches the app. */
int main(void) { return 0; }
