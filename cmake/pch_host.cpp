// The target that owns a shared precompiled header; it has nothing of its own to build.
int main()
{
    return 0;
}
