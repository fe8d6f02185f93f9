import type { GuideBlock, StepBlock } from '../../common/guide/guide_types';

/** One of the guide calls through the core's guide proxy. */
export type GuideProxyCall = (call: 'appendBlocks' | 'replaceBlock', args: Readonly<Record<string, unknown>>) => Promise<unknown>;

/** The main video a guide's first batch names: the recording's cloud copy from its start. */
export interface MainVideo {
  readonly videoId: string;
  readonly startMs: number;
}

export const APPEND_BATCH = 50;
// The backend's answer when the video a step names is not one of the account's.
const RECORDING_NOT_FOUND = /recording not found/i;

/** A block as it is sent: never its pending frame, and without its video moment in the reduced form. */
export function sent_block(block: GuideBlock, withVideo: boolean): GuideBlock {
  if (block.kind !== 'step') return block;
  const { pendingFrame: _frame, ...rest } = block;
  if (withVideo) return rest;
  const { videoId: _video, timestampMs: _time, ...reduced } = rest;
  return reduced;
}

/**
 * How a recording's steps name its cloud copy: only a copy on the connected web application
 * gives them its video, and only a copy of this very edit a moment in it (the source time on the
 * edited timeline); otherwise both go.
 */
export function linked_steps(blocks: readonly GuideBlock[], copy: { readonly videoId: string; readonly sameEdit: boolean } | null, toEdited: (sourceMs: number) => number): GuideBlock[] {
  return blocks.map((block) => {
    if (block.kind !== 'step') return block;
    const { videoId: _video, timestampMs, ...rest } = block;
    if (copy === null) return rest;
    if (!copy.sameEdit || timestampMs === undefined) return { ...rest, videoId: copy.videoId } satisfies StepBlock;
    return { ...rest, videoId: copy.videoId, timestampMs: Math.max(0, Math.round(toEdited(timestampMs))) } satisfies StepBlock;
  });
}

/**
 * Sends a recording's steps to a cloud guide: in batches of at most 50 blocks, the main video
 * only with the first. When the backend does not know the recording, the same call goes again
 * without the steps' video fields and the main video, and so does every later one.
 */
export class GuideAppender {
  private withVideo: boolean;

  constructor(
    private readonly call: GuideProxyCall,
    private readonly sopId: string,
    hasVideo: boolean,
    private readonly failureText: (error: unknown) => string,
  ) {
    this.withVideo = hasVideo;
  }

  /** Whether the steps still carry their video fields. */
  get sendsVideo(): boolean {
    return this.withVideo;
  }

  async append(blocks: readonly GuideBlock[], mainVideo: MainVideo | null): Promise<void> {
    for (let start = 0; start < blocks.length; start += APPEND_BATCH) {
      const batch = blocks.slice(start, start + APPEND_BATCH);
      const first = start === 0;
      await this.send('appendBlocks', (withVideo) => ({
        sopId: this.sopId,
        blocks: batch.map((block) => sent_block(block, withVideo)),
        ...(withVideo && first && mainVideo !== null ? { mainVideo } : {}),
      }));
    }
  }

  replace(block: GuideBlock): Promise<unknown> {
    return this.send('replaceBlock', (withVideo) => ({ sopId: this.sopId, block: sent_block(block, withVideo) }));
  }

  private async send(call: 'appendBlocks' | 'replaceBlock', args: (withVideo: boolean) => Record<string, unknown>): Promise<unknown> {
    if (!this.withVideo) return this.call(call, args(false));
    try {
      return await this.call(call, args(true));
    } catch (error) {
      if (!RECORDING_NOT_FOUND.test(this.failureText(error))) throw error;
      this.withVideo = false;
      return this.call(call, args(false));
    }
  }
}
