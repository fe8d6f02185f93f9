import type { GuideDocument, StepBlock } from '../../common/guide/guide_types';
import { BLUR_KIND_LABELS } from '../../common/guide/step_blurs';
import { sop_agent_view } from '../../common/guide/agent_view';
import type { OpenedGuide } from './guide_access';
import { BLUR_NOTE } from './guide_texts';

/** The steps whose images still hold blur suggestions, as agents see them: kinds and labels, never the text found. */
export interface PendingBlur {
  readonly stepId: string;
  readonly step: number;
  readonly suggestions: readonly { readonly id: string; readonly kind: string; readonly label: string }[];
}

export function blur_label(kind: string): string {
  return (BLUR_KIND_LABELS as Readonly<Record<string, string>>)[kind] ?? 'Private text';
}

export function pending_blurs(document: GuideDocument): PendingBlur[] {
  const steps = document.blocks.filter((block): block is StepBlock => block.kind === 'step');
  return steps.flatMap((step, index) => {
    const suggestions = step.image?.suggestedRedactions ?? [];
    if (suggestions.length === 0) return [];
    return [{ stepId: step.id, step: index + 1, suggestions: suggestions.map(({ id, kind }) => ({ id, kind, label: blur_label(kind) })) }];
  });
}

export function pending_blur_count(blurs: readonly PendingBlur[]): number {
  return blurs.reduce((count, blur) => count + blur.suggestions.length, 0);
}

/** Where a guide image's file is on this computer. */
export function asset_path(guide: Pick<OpenedGuide, 'assetsDir'>, assetId: string): string {
  return `${guide.assetsDir}/${assetId}.png`;
}

/** The cloud link of a guide as the tools read it: its address, or none when it was never uploaded. */
export interface GuideCloudState {
  readonly uploaded: boolean;
  readonly url: string | null;
}

/** What `sop_get` and the tools that make guides answer. */
export function guide_view(guide: OpenedGuide, cloud: GuideCloudState): Record<string, unknown> {
  const { document } = guide;
  const imagePaths: Record<string, string> = {};
  for (const block of document.blocks) {
    if (block.kind === 'step' && block.image !== undefined) imagePaths[block.image.assetId] = asset_path(guide, block.image.assetId);
  }
  const blurs = pending_blurs(document);
  return {
    sopId: guide.id,
    title: document.title,
    revision: guide.revision,
    steps: document.blocks.filter((block) => block.kind === 'step').length,
    document: sop_agent_view(document),
    imagePaths,
    mainVideoBlockId: document.blocks[0]?.kind === 'video' ? document.blocks[0].id : null,
    pendingBlurs: blurs,
    ...(blurs.length > 0 ? { blurNote: BLUR_NOTE } : {}),
    uploaded: cloud.uploaded,
    cloudUrl: cloud.url,
    dir: guide.dir,
  };
}
