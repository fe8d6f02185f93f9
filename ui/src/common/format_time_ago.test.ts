import { describe, expect, it } from 'vitest';
import { formatTimeAgo } from './format_time_ago';

const NOW = 1_700_000_000_000;

describe('formatTimeAgo', () => {
  it.each<[number | null | undefined, string | null]>([
    [null, null],
    [undefined, null],
    [NOW, 'just now'],
    [NOW + 5_000, 'just now'],
    [NOW - 59_999, 'just now'],
    [NOW - 60_000, '1 minute ago'],
    [NOW - 119_999, '1 minute ago'],
    [NOW - 120_000, '2 minutes ago'],
    [NOW - 3_599_999, '59 minutes ago'],
    [NOW - 3_600_000, '1 hour ago'],
    [NOW - 86_399_999, '23 hours ago'],
    [NOW - 86_400_000, '1 day ago'],
    [NOW - 2 * 86_400_000, '2 days ago'],
    [0, '19675 days ago'],
  ])('%j gives %j', (then, text) => {
    expect(formatTimeAgo(then, NOW)).toBe(text);
  });
});
