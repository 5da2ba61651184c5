addCurrentAppDC((HDC)0x00000000000A0A00);
glViewport(0, 0, 32, 16);		// viewer/main.cpp, line 10
GLRekorderCreateWindow((HDC)0x00000000000B0B00);
{
std::map<HDC, HDC>::iterator iter = hdc_map_.find((HDC)0x00000000000B0B00);
if (iter == hdc_map_.end())
{
    std::cerr << "Missing HDC in hdc_map_!\n";
}
hDC_Ours = iter->second;
wglCreateContext(hDC_Ours);		// viewer/main.cpp, line 12
}
wglShareLists((HGLRC)0x00000000000C0C00, (HGLRC)0x00000000000C0C01);		// viewer/main.cpp, line 13
GLRekorderMakeCurrent((HDC)0x00000000000B0B00, (HGLRC)0x00000000000C0C01);		// viewer/main.cpp, line 14
glClearColor(makeFloat(1065353216) /* 1 */, makeFloat(0) /* 0 */, makeFloat(0) /* 0 */, makeFloat(1065353216) /* 1 */);		// viewer/main.cpp, line 15
glClear(16384);		// viewer/main.cpp, line 16
GLRekorderSwapBuffers((HDC)0x00000000000B0B00);		// viewer/main.cpp, line 17
GLRekorderMakeCurrent((HDC)0x00000000000A0A00, (HGLRC)0x00000000000C0C00);		// viewer/main.cpp, line 18
OpenGLRekorderUnsupported("Unsupported function (wglGetProcAddress) called. ");		// viewer/main.cpp, line 19
glClearDepth(std::numeric_limits<double>::infinity());		// viewer/main.cpp, line 20
glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);		// viewer/main.cpp, line 21
glCreateShader(GL_FRAGMENT_SHADER);		// viewer/main.cpp, line 22
{
    pBinaryInputStream->seekg(0);
    char *data[1];
    std::vector<GLint> lengths_data;
    if (0x0000000000000000) lengths_data.resize(1);
    unsigned int const sizes[1] = { 61 };
    std::vector<char> records[1];
    for (GLsizei n = 0; n < 1; n++)
    {
        records[n] = OpenGLRekorderReadRecord(sizes[n]);
        if (0x0000000000000000) lengths_data[n] = sizes[n];
        data[n] = &records[n][0];
    };
    if (0x0000000000000000)
        glShaderSource(1, 1, (const GLchar **)data, lengths_data.data());		// viewer/main.cpp, line 23
    else
        glShaderSource(1, 1, (const GLchar **)data, NULL);		// viewer/main.cpp, line 23
}
glCompileShader(1);		// viewer/main.cpp, line 24
glCreateProgram();		// viewer/main.cpp, line 25
glAttachShader(2, 1);		// viewer/main.cpp, line 26
glLinkProgram(2);		// viewer/main.cpp, line 27
glUseProgram(2);		// viewer/main.cpp, line 28
{
    pBinaryInputStream->seekg(65);
    std::vector<char> data = OpenGLRekorderReadRecord(7);
    glGetUniformLocation(2, &data[0]);		// viewer/main.cpp, line 29
}
{
    pBinaryInputStream->seekg(76);
    std::vector<char> data = OpenGLRekorderReadRecord(16);
    glUniform4fv(0, 1, reinterpret_cast<const GLfloat *>(&data[0]));		// viewer/main.cpp, line 30
}
glActiveTexture(GL_TEXTURE0);		// viewer/main.cpp, line 31
glMatrixMode(GL_MODELVIEW);		// viewer/main.cpp, line 31
{
    pBinaryInputStream->seekg(96);
    std::vector<char> data = OpenGLRekorderReadRecord(64);
    glLoadMatrixf((GLfloat *)&data[0]);		// viewer/main.cpp, line 32
}
OpenGLRekorderUnsupported("Capturing an OpenGL function (glVertexPointer) with pointer parameter requires a specialized implementation!");
glBegin(GL_QUADS);		// viewer/main.cpp, line 34
glVertex2f(makeFloat(-1082130432) /* -1 */, makeFloat(-1082130432) /* -1 */);		// viewer/main.cpp, line 35
glVertex2f(makeFloat(1065353216) /* 1 */, makeFloat(-1082130432) /* -1 */);		// viewer/main.cpp, line 36
glVertex2f(makeFloat(1065353216) /* 1 */, makeFloat(1065353216) /* 1 */);		// viewer/main.cpp, line 37
glVertex2f(makeFloat(-1082130432) /* -1 */, makeFloat(1065353216) /* 1 */);		// viewer/main.cpp, line 38
glEnd();		// viewer/main.cpp, line 39
glFinish();		// viewer/main.cpp, line 40
GLRekorderSwapBuffers((HDC)0x00000000000A0A00);		// viewer/main.cpp, line 41
