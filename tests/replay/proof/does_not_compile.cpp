// A single call to a function that OpenGL does not define.
glNoSuchFunction(1);
