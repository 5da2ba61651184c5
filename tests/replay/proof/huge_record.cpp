// Uploads one texel out of a 4294967295-byte record; the read comes first, so a ReplayError there
// leaves the unpack state and texture untouched.
addCurrentAppDC((HDC)0x00000000000A0A00);
glBindTexture(GL_TEXTURE_2D, 1);		// viewer/main.cpp, line 10
{
    pBinaryInputStream->seekg(0);
    std::vector<char> data = OpenGLRekorderReadRecord(4294967295);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    // With one byte per pixel, the texel sits at 65535 * 65536 + 65534 = 4294967294, the record's
    // last byte.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 65536);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 65535);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 65534);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 6409, 1, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, &data[0]);		// viewer/main.cpp, line 11
}
glFinish();		// viewer/main.cpp, line 12
