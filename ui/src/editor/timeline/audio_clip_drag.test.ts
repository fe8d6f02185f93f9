import { describe, expect, it } from 'vitest';
import type { AudioClip } from '../../edit_model/state/edit_state_types';
import { dragged_clip } from './audio_clip_drag';

const clip: AudioClip = { id: 'c', kind: 'audio', mediaId: 'sfx:click', startMs: 2000, endMs: 4000, mediaDurationMs: 3000, trimStartMs: 500 };
const D = 10_000;

describe('dragging an audio clip', () => {
  it.each([
    ['the start left of the media start stops there', 'start', -1500, [], { startMs: 1500, endMs: 4000, trimStartMs: 0 }],
    ['the start past the end keeps 50 ms', 'start', 5000, [], { startMs: 3950, endMs: 4000, trimStartMs: 2450 }],
    ['the end past the file stops at its end', 'end', 3000, [], { startMs: 2000, endMs: 4500 }],
    ['the body past the recording stops at its end', 'body', 9000, [], { startMs: 8000, endMs: 10_000 }],
    ['the body within 8 px of the playhead snaps to it', 'body', 950, [5000], { startMs: 3000, endMs: 5000 }],
    ['the start snaps to another clip’s end', 'start', -380, [1600], { startMs: 1600, endMs: 4000, trimStartMs: 100 }],
  ] as const)('%s', (_name, handle, delta, targets, expected) => {
    expect(dragged_clip(clip, handle, delta, D, targets, 80)).toEqual(expected);
  });

  it('lets a looping clip grow past its file, from the recording start', () => {
    const looping: AudioClip = { ...clip, loop: true };
    expect(dragged_clip(looping, 'end', 9000, D, [], 80)).toEqual({ startMs: 2000, endMs: 10_000 });
    expect(dragged_clip(looping, 'start', -5000, D, [], 80)).toEqual({ startMs: 0, endMs: 4000, trimStartMs: 500 });
  });
});
