import { describe, expect, it } from 'vitest';
import { bold_phrase, code_phrase, inline_markup_html, inline_markup_plain_text, parse_inline_markup } from './inline_markup';

describe('inline markup', () => {
  it.each([
    ['**Save** and *now*', [{ kind: 'strong', children: [{ kind: 'text', text: 'Save' }] }, { kind: 'text', text: ' and ' }, { kind: 'em', children: [{ kind: 'text', text: 'now' }] }]],
    ['\\*\\*plain\\*\\*', [{ kind: 'text', text: '**plain**' }]],
    ['a * b*', [{ kind: 'text', text: 'a * b*' }]],
    ['[files](ftp://example.com)', [{ kind: 'text', text: '[files](ftp://example.com)' }]],
    ['[write](mailto:ada@example.com)', [{ kind: 'link', href: 'mailto:ada@example.com', children: [{ kind: 'text', text: 'write' }] }]],
    ['`a**b` c', [{ kind: 'code', text: 'a**b' }, { kind: 'text', text: ' c' }]],
    ['**a `**` b**', [{ kind: 'strong', children: [{ kind: 'text', text: 'a ' }, { kind: 'code', text: '**' }, { kind: 'text', text: ' b' }] }]],
    ['``', [{ kind: 'text', text: '``' }]],
  ])('%s', (text, nodes) => {
    expect(parse_inline_markup(text)).toEqual(nodes);
  });

  it('gives plain text and escaped HTML', () => {
    expect(inline_markup_plain_text('Open [docs](https://example.com/a) or [https://example.com/](https://example.com/)')).toBe(
      'Open docs (https://example.com/a) or https://example.com/',
    );
    expect(inline_markup_html('**<b>** "x"\n[y](https://e.com/?a=1&b=2)')).toBe(
      '<strong>&lt;b&gt;</strong> &quot;x&quot;<br><a href="https://e.com/?a=1&amp;b=2" rel="noopener noreferrer nofollow">y</a>',
    );
  });

  it('writes bold and code phrases that read back as written', () => {
    expect(bold_phrase('  2*2 [x] `y` \\ ')).toBe('**2\\*2 \\[x\\] \\`y\\` \\\\**');
    expect(inline_markup_plain_text(bold_phrase('2*2 [x] `y` \\'))).toBe('2*2 [x] `y` \\');
    expect(bold_phrase('  ')).toBe('');
    expect(code_phrase('a`b')).toBe("`a'b`");
    expect(code_phrase('')).toBe('');
  });
});
