# Reads C++ files (named as arguments) and prints the name of each whose main
# does not call UseProgramLocale in its body; files without a main are passed
# over. Comments, string literals (raw ones too) and character literals are
# taken out first, so a call written only in a comment or a text is no call.
use strict;
use warnings;

sub calls_locale {
    my ($s) = @_;
    $s =~ s{/\*.*?\*/|//[^\n]*|R"([^(\s"\\]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}{
        substr($&, 0, 1) eq '/' ? ' ' : '""' }gse;
    return 1 unless $s =~ /\bint\s+main\s*\(/g;
    my $open = index($s, '{', pos($s));
    return 0 if $open < 0;
    my ($depth, $end) = (0, length $s);
    for (my $i = $open; $i < length $s; ++$i) {
        my $c = substr($s, $i, 1);
        ++$depth if $c eq '{';
        if ($c eq '}' && --$depth == 0) { $end = $i; last; }
    }
    my $body = substr($s, $open + 1, $end - $open - 1);
    return $body =~ /(?<![\w.>:])(?:::)?UseProgramLocale\s*\(/ ? 1 : 0;
}

for my $file (@ARGV) {
    open(my $in, '<', $file) or die "$file: $!\n";
    local $/;
    my $text = <$in>;
    close $in;
    print "$file\n" unless calls_locale($text);
}
