import { describe, expect, it } from 'vitest';
import type { StepBlock } from '../../common/guide/guide_types';
import { add_recording_steps } from './add_recording_steps';

const clicks = (count: number): StepBlock[] =>
  Array.from({ length: count }, (_, i) => ({ id: `s${i}`, kind: 'step', text: `Click ${i}`, timestampMs: i * 100, pendingFrame: { timeMs: i * 100, raw: true, click: { x: 0.5, y: 0.25 } } }));

function services(failAt: number | null) {
  const sent: Record<string, unknown>[] = [];
  let uploads = 0;
  return {
    sent,
    value: {
      grab: async (timeMs: number) => {
        if (timeMs === failAt) throw new Error('Rendering the still stalled');
        return { blob: new Blob(['png']), width: 200, height: 100 };
      },
      images: { upload: async () => ({ assetId: `frame-${(uploads += 1)}` }), render: () => Promise.reject(new Error('no marks')) },
      call: async (_call: string, args: Readonly<Record<string, unknown>>) => void sent.push({ ...args }),
      failureText: (error: unknown) => (error instanceof Error ? error.message : ''),
    },
  };
}

describe("a recording's clicks added to a cloud guide", () => {
  it('renders 120 frames, appends 50, 50 and 20 steps with the main video first, each with its image and click', async () => {
    const run = services(null);
    const result = await add_recording_steps('k1', clicks(120), { copy: { videoId: 'v1', sameEdit: true }, toEdited: (ms) => ms }, run.value);
    expect(result).toEqual({ added: 120, failedFrames: 0, linked: true });
    expect(run.sent.map((args) => (args.blocks as unknown[]).length)).toEqual([50, 50, 20]);
    expect(run.sent.map((args) => args.mainVideo ?? null)).toEqual([{ videoId: 'v1', startMs: 0 }, null, null]);
    const first = (run.sent[0]?.blocks as StepBlock[])[0];
    expect(first).toMatchObject({ videoId: 'v1', timestampMs: 0, image: { assetId: 'frame-1', width: 200, height: 100, click: { x: 100, y: 25 } } });
    expect(first).not.toHaveProperty('pendingFrame');
  });

  it('sends a step whose frame failed without an image, and no video fields without a copy', async () => {
    const run = services(100);
    const result = await add_recording_steps('k1', clicks(3), { copy: null, toEdited: (ms) => ms }, run.value);
    expect(result).toEqual({ added: 3, failedFrames: 1, linked: false });
    const sent = run.sent[0]?.blocks as StepBlock[];
    expect(sent.map((step) => step.image?.assetId ?? null)).toEqual(['frame-1', null, 'frame-2']);
    expect(sent.every((step) => step.videoId === undefined && step.timestampMs === undefined && step.pendingFrame === undefined)).toBe(true);
    expect(run.sent[0]).not.toHaveProperty('mainVideo');
  });
});
