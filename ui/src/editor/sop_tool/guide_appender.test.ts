import { describe, expect, it } from 'vitest';
import type { GuideBlock, StepBlock } from '../../common/guide/guide_types';
import { GuideAppender, linked_steps, sent_block } from './guide_appender';

const step = (n: number): StepBlock => ({ id: `s${n}`, kind: 'step', text: `Step ${n}`, videoId: 'v1', timestampMs: n * 1000, pendingFrame: { timeMs: n * 1000 } as never });
const steps = (count: number) => Array.from({ length: count }, (_, i) => step(i + 1));

/** The guide proxy as the backend answers: a call naming an unknown recording fails while `knows` is false. */
function proxy(knows: boolean) {
  const sent: { call: string; args: Record<string, unknown> }[] = [];
  const call = async (name: string, args: Readonly<Record<string, unknown>>) => {
    sent.push({ call: name, args: { ...args } });
    const blocks = (args.blocks as GuideBlock[] | undefined) ?? [args.block as GuideBlock];
    const named = 'mainVideo' in args || blocks.some((b) => b.kind === 'step' && b.videoId !== undefined);
    if (!knows && named) throw new Error('Uncaught Error: Recording not found: v1');
  };
  return { sent, call };
}
const text = (error: unknown) => (error instanceof Error ? error.message : String(error));

describe('steps of a recording sent to a cloud guide', () => {
  it('appends 120 steps as 50, 50 and 20 with the main video only first, and never a pending frame', async () => {
    const backend = proxy(true);
    await new GuideAppender(backend.call, 'k1', true, text).append(steps(120), { videoId: 'v1', startMs: 0 });
    expect(backend.sent.map((s) => (s.args.blocks as unknown[]).length)).toEqual([50, 50, 20]);
    expect(backend.sent.map((s) => 'mainVideo' in s.args)).toEqual([true, false, false]);
    expect(backend.sent[0]?.args.mainVideo).toEqual({ videoId: 'v1', startMs: 0 });
    const sentSteps = backend.sent.flatMap((s) => s.args.blocks as StepBlock[]);
    expect(sentSteps.every((b) => !('pendingFrame' in b) && b.videoId === 'v1')).toBe(true);
  });

  it('sends the refused call again without video fields when the recording is not found, and every later call so', async () => {
    const backend = proxy(false);
    const appender = new GuideAppender(backend.call, 'k1', true, text);
    await appender.append(steps(60), { videoId: 'v1', startMs: 0 });
    await appender.replace(step(7));
    expect(backend.sent.map((s) => [s.call, 'mainVideo' in s.args, (s.args.blocks as unknown[] | undefined)?.length ?? 1])).toEqual([
      ['appendBlocks', true, 50],
      ['appendBlocks', false, 50],
      ['appendBlocks', false, 10],
      ['replaceBlock', false, 1],
    ]);
    const last = backend.sent.at(-1)?.args.block as StepBlock;
    expect(last).toEqual({ id: 's7', kind: 'step', text: 'Step 7' });
    expect(appender.sendsVideo).toBe(false);
  });

  it('passes any other refusal on, and sends no video fields at all for a recording without a cloud copy', async () => {
    const failing = new GuideAppender(async () => { throw new Error('Not allowed'); }, 'k1', true, text);
    await expect(failing.append(steps(2), null)).rejects.toThrow('Not allowed');
    const backend = proxy(false);
    await new GuideAppender(backend.call, 'k1', false, text).append(steps(2), { videoId: 'v1', startMs: 0 });
    expect(backend.sent).toHaveLength(1);
    expect(backend.sent[0]?.args).toEqual({ sopId: 'k1', blocks: [sent_block(step(1), false), sent_block(step(2), false)] });
  });

  it.each([
    ['a copy of this very edit: its video and the edited moment', { videoId: 'c9', sameEdit: true }, { videoId: 'c9', timestampMs: 500 }],
    ['an older copy: its video without a moment', { videoId: 'c9', sameEdit: false }, { videoId: 'c9' }],
    ['no copy on this site: neither', null, {}],
  ])('links the steps to %s', (_name, copy, expected) => {
    const [linked] = linked_steps([step(1)], copy, (ms) => ms / 2 - 0.4);
    const { pendingFrame: _frame, ...rest } = linked as StepBlock;
    expect(rest).toEqual({ id: 's1', kind: 'step', text: 'Step 1', ...expected });
  });
});
