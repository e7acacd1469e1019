// Compiles the precompiled header once so every target can reuse it.
