/* Recursion, a one-line loop and calls made by name and through a pointer carry total from 24 up
   to 354. */
int total;
int hidden(int n);  /* compiled without debug information */
int twice(int n)
{
    return n + n;
}
int fact(int n)
{
    register int kept = n;
    if (n > 1)
        kept *= fact(n - 1);
    return kept;
}
int main()
{
    int i, (*action)(); register int spare;
    total = fact(4);
    for (i = 0; i < 3; i++) total++;
    total = hidden(total);
    action = twice, total = action(total);
    action = hidden, total = action(total);
    return total;
}
