# Reads a C++ file and prints "call" when the body of its main calls
# UseProgramLocale, "none" when it does not, and nothing when the file has no
# main. Comments, string literals (raw ones too) and character literals are
# taken out first, so a call written only in a comment or a text is no call.
use strict;
use warnings;
local $/;
my $s = <STDIN>;
$s =~ s{/\*.*?\*/|//[^\n]*|R"([^(\s"\\]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}{
    substr($&, 0, 1) eq '/' ? ' ' : '""' }gse;
exit 0 unless $s =~ /\bint\s+main\s*\(/g;
my $open = index($s, '{', pos($s));
if ($open < 0) { print "none\n"; exit 0; }
my ($depth, $end) = (0, length $s);
for (my $i = $open; $i < length $s; ++$i) {
    my $c = substr($s, $i, 1);
    ++$depth if $c eq '{';
    if ($c eq '}' && --$depth == 0) { $end = $i; last; }
}
my $body = substr($s, $open + 1, $end - $open - 1);
print $body =~ /(?<![\w.>:])(?:::)?UseProgramLocale\s*\(/ ? "call\n" : "none\n";
