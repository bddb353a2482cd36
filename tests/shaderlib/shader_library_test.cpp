// The shader library in a real Mesa context. Each test works in its own
// folder, so its "shaders.cfg" and "shaders.log" never meet another test's.
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shaderlib/shader_library.h"
#include "shaderlib/shader_source.h"
#include "support/gl_test_context.h"

namespace {
namespace fs = std::filesystem;

const char* const kVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const kFragment =
    "uniform float level;\nuniform vec4 tint;\nuniform mat4 frame;\n"
    "void main() { gl_FragColor = frame * tint * level; }\n";

class ShaderLibraryTest : public test::GlTest {
protected:
    // Each process works in a folder named after its own pid under the temp directory, wiped first
    // so files from an earlier run cannot leak in. The run folder is remembered before the working
    // directory moves, because the relative paths "shaders.cfg", "shaders.log" and "shaders/..."
    // must resolve inside the test folder while the show test still reaches the run folder's real
    // files.
    void SetUp() override {
        test::GlTest::SetUp();
        runDir_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("veltrano_shaders_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "shaders");
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The program is unbound before the library deletes its objects. The working directory
        // goes back to the run folder before the test folder is removed.
        glUseProgramObjectARB(0);
        library_.deleteAll();
        fs::current_path(runDir_);
        fs::remove_all(dir_);
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        // The stream is opened in binary mode so junk bytes, NULs and "\r" reach the file
        // unchanged. The temporary stream closes at the end of the statement, so the file is
        // complete before the library opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void writeSource(const std::string& path, const std::string& text) {
        // Sources go to disk in the encoding shadersrc::scramble produces, which is what the
        // library reads back.
        const std::vector<unsigned char> bytes = shadersrc::scramble(text);
        writeFile(path, std::string(bytes.begin(), bytes.end()));
    }
    static void writeProgram(const std::string& name, const std::string& vertex = kVertex,
                             const std::string& fragment = kFragment) {
        writeSource(name + ".vsp", vertex);
        writeSource(name + ".fsp", fragment);
    }
    static std::string readLog() {
        std::ifstream in("shaders.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string cleanBlock(const std::string& name) {
        // This is the exact log of one program that loads, compiles and links. The empty line
        // after each "Compile shader" is that compile's empty info log followed by its newline.
        return "Loading shaders\nloading shader " + name + ".vsp\nOk\nloading shader " + name +
               ".fsp\nOk\nCompile shader\n\nCompile shader\n\nLinking program\nOk\n";
    }
    static size_t occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        // Searching again from at + 1 counts overlapping matches too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    fs::path runDir_;
    fs::path dir_;
    ShaderLibrary library_;
};

TEST_F(ShaderLibraryTest, EveryProgramOfTheShowCompilesAndLinks) {
    // The real list is copied in, and the empty "shaders" folder from SetUp is replaced by a link
    // to the run folder's sources. The show's programs then load for real while "shaders.log" is
    // written to the test folder.
    fs::copy_file(runDir_ / "shaders.cfg", "shaders.cfg");
    fs::remove("shaders");
    fs::create_directory_symlink(runDir_ / "shaders", "shaders");
    ASSERT_TRUE(library_.init()) << readLog();

    std::ifstream list("shaders.cfg");
    std::string expected;
    int lines = 0;
    // The list's line number equals each name's record index. The expected log is built in list
    // order, one clean block per line.
    for (std::string name; std::getline(list, name); ++lines) {
        expected += cleanBlock(name);
        const int index = library_.lookup(name.c_str());
        EXPECT_EQ(index, lines) << name;
        EXPECT_NE(library_.recordAt(index)->program, 0u) << name;
    }
    // The check on index 3 below holds only while the show's list keeps "shaders/water" on its
    // fourth line.
    EXPECT_EQ(lines, 13);
    EXPECT_EQ(readLog(), expected);
    EXPECT_STREQ(library_.recordAt(3)->name, "shaders/water") << "the underwater scene draws its surface with index 3";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderLibraryTest, ThreeLinesGiveThreeRecordsInOrder) {
    for (const char* name : {"shaders/a", "shaders/b", "shaders/c"}) writeProgram(name);
    writeFile("shaders.cfg", "shaders/a\nshaders/b\nshaders/c\n");
    ASSERT_TRUE(library_.init());
    EXPECT_EQ(library_.count(), 3);
    EXPECT_EQ(library_.find("shaders/c"), 2);
    EXPECT_EQ(readLog(), cleanBlock("shaders/a") + cleanBlock("shaders/b") + cleanBlock("shaders/c"));
}

TEST_F(ShaderLibraryTest, FindAddsUnknownNamesOnceAndDuplicatesLoadIntoTheFirstRecord) {
    writeProgram("shaders/a");
    // A name listed twice gets two records. Only the first is filled, but each line still logs its
    // own "Loading shaders" header.
    writeFile("shaders.cfg", "shaders/a\nshaders/a\n");
    ASSERT_TRUE(library_.init());
    ASSERT_EQ(library_.count(), 2);
    EXPECT_NE(library_.recordAt(0)->program, 0u);
    EXPECT_EQ(library_.recordAt(1)->program, 0u) << "the second record of a name stays empty";
    EXPECT_EQ(occurrences(readLog(), "Loading shaders\n"), 2u);

    EXPECT_EQ(library_.find("shaders/a"), 0);
    // An unknown name is appended as an empty record at the end. A second find returns that same
    // index, so the count grows by one only.
    EXPECT_EQ(library_.find("shaders/unknown"), 2);
    EXPECT_EQ(library_.find("shaders/unknown"), 2);
    EXPECT_EQ(library_.count(), 3);
    EXPECT_EQ(library_.recordAt(2)->program, 0u);
}

TEST_F(ShaderLibraryTest, AMissingSourceLogsFailedAndStopsLoading) {
    writeProgram("shaders/a");
    writeProgram("shaders/c");
    // "shaders/b" lacks its fragment file. Loading stops there, so "shaders/c" never gets a
    // record, while the failing "b" still counts as record 1.
    writeSource("shaders/b.vsp", kVertex);  // no fragment file
    writeFile("shaders.cfg", "shaders/a\nshaders/b\nshaders/c\n");
    EXPECT_FALSE(library_.init());
    EXPECT_EQ(readLog(), cleanBlock("shaders/a") +
                             "Loading shaders\nloading shader shaders/b.vsp\nOk\nloading shader shaders/b.fsp\nFailed\n");
    EXPECT_EQ(library_.count(), 2);
    EXPECT_NE(library_.recordAt(0)->program, 0u) << "programs loaded before the failure stay usable";
    EXPECT_EQ(library_.lookup("shaders/c"), -1);
    EXPECT_TRUE(library_.damaged());
    EXPECT_EQ(library_.loadProblemFile(), "shaders/b.fsp");
    // The message counts loaded programs against listed ones: here "a" loaded and three lines were
    // listed.
    EXPECT_EQ(library_.loadProblem().rfind("1 of the 3 listed shader programs loaded: shaders/b.fsp is missing", 0), 0u)
        << library_.loadProblem();
}

TEST_F(ShaderLibraryTest, AnEmptySourceFileLogsFailed) {
    // An empty vertex file fails on its own line, before the fragment file is read.
    writeFile("shaders/a.vsp", "");
    writeSource("shaders/a.fsp", kFragment);
    writeFile("shaders.cfg", "shaders/a\n");
    EXPECT_FALSE(library_.init());
    EXPECT_EQ(readLog(), "Loading shaders\nloading shader shaders/a.vsp\nFailed\n");
}

TEST_F(ShaderLibraryTest, ACompileErrorLogsTheDriversInfoLog) {
    // The fragment source lacks its semicolon. The driver's compile info log follows the second
    // "Compile shader", ends in a newline, and nothing for "shaders/b" is logged after it.
    writeProgram("shaders/a", kVertex, "void main() { gl_FragColor = vec4(1.0) }\n");
    writeFile("shaders.cfg", "shaders/a\nshaders/b\n");
    EXPECT_FALSE(library_.init());
    const std::string log = readLog();
    const std::string head = "Loading shaders\nloading shader shaders/a.vsp\nOk\nloading shader shaders/a.fsp\nOk\n"
                             "Compile shader\n\nCompile shader\n";
    ASSERT_EQ(log.compare(0, head.size(), head), 0) << log;
    const std::string info = log.substr(head.size());
    EXPECT_GT(info.size(), 2u) << "the info log says what is wrong";
    EXPECT_EQ(info.back(), '\n');
    EXPECT_EQ(info.find("Loading shaders"), std::string::npos) << "nothing after the failing program";
    EXPECT_EQ(library_.recordAt(0)->program, 0u);
    EXPECT_NE(library_.loadProblem().find("0 of the 2 listed shader programs loaded: shaders/a.fsp does not compile"),
              std::string::npos)
        << library_.loadProblem();
}

TEST_F(ShaderLibraryTest, ALinkErrorLogsTheInfoLogWithoutANewline) {
    // Both compile; without a vertex main the program cannot link.
    writeProgram("shaders/a", "void helper() {}\n", "void main() { gl_FragColor = vec4(1.0); }\n");
    writeFile("shaders.cfg", "shaders/a\n");
    EXPECT_FALSE(library_.init());
    const std::string log = readLog();
    // When linking fails, its info log takes the place of "Ok" after "Linking program".
    const std::string head = "Loading shaders\nloading shader shaders/a.vsp\nOk\nloading shader shaders/a.fsp\nOk\n"
                             "Compile shader\n\nCompile shader\n\nLinking program\n";
    ASSERT_EQ(log.compare(0, head.size(), head), 0) << log;
    EXPECT_GT(log.size(), head.size()) << "the link info log follows";
    EXPECT_NE(log.substr(head.size()), "Ok\n");
    EXPECT_EQ(library_.recordAt(0)->program, 0u);
    EXPECT_NE(library_.loadProblem().find(": shaders/a.vsp and shaders/a.fsp do not link"), std::string::npos)
        << library_.loadProblem();
}

TEST_F(ShaderLibraryTest, OverlongAndJunkLinesKeepTheIndicesOfLaterLines) {
    for (const char* name : {"shaders/a", "shaders/d", "shaders/e"}) writeProgram(name);
    writeFile("shaders.cfg", "shaders/a\n" + std::string(300, 'x') + "\n" + std::string("\x01\x00\xff\x7f", 4) +
                                 "\nshaders/d\r\nshaders/e");
    EXPECT_TRUE(library_.init()) << readLog();
    ASSERT_EQ(library_.count(), 5);
    EXPECT_EQ(library_.lookup("shaders/d"), 3);
    EXPECT_EQ(library_.lookup("shaders/e"), 4);
    EXPECT_NE(library_.recordAt(3)->program, 0u);
    EXPECT_NE(library_.recordAt(4)->program, 0u);
    EXPECT_EQ(library_.recordAt(1)->program, 0u);
    const std::string log = readLog();
    EXPECT_EQ(log.find(std::string(100, 'x')), std::string::npos) << "an overlong name is never copied";
    // Skipped lines are reported by number, counting from 1.
    EXPECT_NE(log.find("Skipped line 2"), std::string::npos);
    EXPECT_NE(log.find("Skipped line 3"), std::string::npos);
}

TEST_F(ShaderLibraryTest, BinaryJunkInTheListOrTheSourcesBreaksNothing) {
    std::string junk;
    uint32_t state = 12345;
    // A fixed linear congruential sequence gives the same 20000 junk bytes on every run. Each byte
    // is the low eight bits of state >> 23.
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        junk.push_back(static_cast<char>(state >> 23));
    }
    writeFile("shaders.cfg", junk);
    // The same junk is used first as the list and then as both sources. As sources it gets as far
    // as compiling, and selecting the failed record binds program 0.
    EXPECT_FALSE(library_.init());

    writeFile("shaders/a.vsp", junk);
    writeFile("shaders/a.fsp", junk);
    writeFile("shaders.cfg", "shaders/a\n");
    EXPECT_FALSE(library_.init());
    EXPECT_NE(readLog().find("Compile shader\n"), std::string::npos);
    library_.use(library_.find("shaders/a"));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "an unloaded program selects the fixed pipeline";
}

TEST_F(ShaderLibraryTest, AMissingListLoadsNothing) {
    // With no list nothing is logged at all. The library reports the list file as the problem but
    // does not mark itself damaged.
    EXPECT_FALSE(library_.init());
    EXPECT_EQ(library_.count(), 0);
    EXPECT_EQ(readLog(), "");
    EXPECT_FALSE(library_.damaged()) << "absent, which the data-file check reports, not damaged";
    EXPECT_EQ(library_.loadProblemFile(), "shaders.cfg");
}

TEST_F(ShaderLibraryTest, SettersWriteDeclaredUniformsOfTheCurrentProgram) {
    writeProgram("shaders/a");
    writeFile("shaders.cfg", "shaders/a\n");
    ASSERT_TRUE(library_.init());
    const int index = library_.find("shaders/a");
    const GLhandleARB program = library_.recordAt(index)->program;
    library_.use(index);

    // The setters return true only for uniforms the current program declares. All three uniforms
    // are used in kFragment's expression, so the linker keeps them active.
    EXPECT_TRUE(library_.setUniform1f(index, "level", 0.25f));
    EXPECT_TRUE(library_.setUniform4f(index, "tint", Vec4(1, 2, 3, 4)));
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = float(i);
    EXPECT_TRUE(library_.setUniformMatrix4(index, "frame", matrix));
    EXPECT_FALSE(library_.setUniform1f(index, "undeclared", 1.0f));

    float level = 0, tint[4] = {}, frame[16] = {};
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "level"), &level);
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "tint"), tint);
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "frame"), frame);
    EXPECT_FLOAT_EQ(level, 0.25f);
    EXPECT_FLOAT_EQ(tint[2], 3.0f);
    // The matrix was filled with its own indices, so reading back element 1 as 1 and element 4 as
    // 4 shows it was uploaded without transposing.
    EXPECT_FLOAT_EQ(frame[1], 1.0f) << "column-major, not transposed";
    EXPECT_FLOAT_EQ(frame[4], 4.0f);

    // Index 99 lies past the records: the setter refuses it, and use(99), like useFixed, leaves
    // program 0 current.
    EXPECT_FALSE(library_.setUniform1f(99, "level", 1.0f)) << "an index past the records";
    library_.use(99);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    library_.use(index);
    library_.useFixed();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

}  // namespace
