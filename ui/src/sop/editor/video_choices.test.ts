import { describe, expect, it } from 'vitest';
import { read_video_choices, video_length } from './video_choices';

describe("the account's videos a guide can show", () => {
  it('keeps the videos with an id, their title or a stand-in, a length and a path only when it is one', () => {
    expect(
      read_video_choices([
        { videoId: 'v1', title: ' Onboarding ', durationMs: 61_400, sharePath: '/v/tok' },
        { videoId: 'v2', title: '', durationMs: -5, sharePath: 'https://elsewhere.example/v' },
        { videoId: '', title: 'No id' },
        'junk',
      ]),
    ).toEqual([
      { videoId: 'v1', title: 'Onboarding', durationMs: 61_400, sharePath: '/v/tok' },
      { videoId: 'v2', title: 'Untitled video', durationMs: 0, sharePath: null },
    ]);
    expect(read_video_choices({ videos: [] })).toEqual([]);
    expect([video_length(61_400), video_length(0), video_length(3_599_600)]).toEqual(['1:01', '0:00', '60:00']);
  });
});
