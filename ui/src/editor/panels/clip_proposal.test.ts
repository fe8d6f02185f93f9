import { describe, expect, it } from 'vitest';
import { check_clip_fields, clip_name } from './clip_proposal';

describe('the clip maker', () => {
  it.each([
    { name: '0.0 to 0.4 s is too short', start: '0.0', end: '0.4', valid: false },
    { name: '0.0 to 0.5 s can be made', start: '0.0', end: '0.5', valid: true, endMs: 500 },
    { name: 'an end 1 ms past the recording is kept to it', start: '1', end: '10.001', valid: true, endMs: 10_000 },
    { name: 'an end 2 ms past the recording is refused', start: '1', end: '10.002', valid: false },
    { name: 'a negative start is refused', start: '-0.1', end: '3', valid: false },
    { name: 'an empty field is refused', start: '', end: '3', valid: false },
    { name: 'words are refused', start: 'soon', end: '3', valid: false },
  ])('$name', ({ start, end, valid, endMs }) => {
    const check = check_clip_fields(start, end, 10_000);
    expect(check.valid).toBe(valid);
    if (check.valid) expect(check.endMs).toBe(endMs);
    else expect(check.hint).toBe('At least 0.5 seconds, inside the recording (0–10.0 s).');
  });

  it('says which stretch it makes', () => {
    expect(check_clip_fields('65', '130.5', 200_000).hint).toBe('1:05 to 2:10 of the recording.');
  });

  it('takes a trimmed name of at most 80 characters, none when blank', () => {
    expect([clip_name('  Intro  '), clip_name('   '), clip_name('x'.repeat(90))?.length]).toEqual(['Intro', null, 80]);
  });
});
