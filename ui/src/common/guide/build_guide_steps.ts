import { read_captured_event, type CapturedEvent } from './capture_event';
import { new_block_id } from './guide_ids';
import { guide_limits } from './guide_limits';
import type { GuideImage, GuideStepTarget, StepBlock, ViewMode } from './guide_types';
import { merge_capture_events, type StepCandidate } from './merge_capture_events';
import { step_instruction_text } from './step_instruction';

export interface GuideStepOptions {
  readonly hideSensitiveValues?: boolean;
  readonly viewMode?: ViewMode;
  readonly customTerms?: readonly string[];
  readonly doubleClickMs?: number;
  readonly typingJoinMs?: number;
  readonly keepScroll?: boolean;
}

/** The image of a step: the screenshot of its first event, with the click point. */
export function step_image_from_event(event: CapturedEvent, viewMode: ViewMode): GuideImage | null {
  const shot = event.screenshot;
  if (shot === null || shot.assetId === '' || !(shot.width > 0) || !(shot.height > 0)) return null;
  const suggestions = shot.suggestedRedactions.slice(0, guide_limits.suggestedRedactions);
  return {
    assetId: shot.assetId,
    width: Math.round(shot.width),
    height: Math.round(shot.height),
    viewMode,
    ...(event.point === null ? {} : { click: event.point }),
    ...(suggestions.length === 0 ? {} : { suggestedRedactions: suggestions }),
  };
}

function step_target(candidate: StepCandidate): GuideStepTarget | undefined {
  const t = candidate.target;
  if (t === null) return undefined;
  const target: Record<string, unknown> = {};
  if (t.label !== null && t.label !== '') target.label = t.label;
  if (t.role !== null) target.role = t.role;
  if (t.rect !== null) target.rect = t.rect;
  if (t.app !== null) target.app = t.app;
  if (t.windowTitle !== null) target.windowTitle = t.windowTitle;
  if (t.url !== null) target.url = t.url;
  return Object.keys(target).length === 0 ? undefined : (target as GuideStepTarget);
}

/** Step blocks in time order from capture events (any values; unreadable events are skipped). */
export function build_guide_steps(events: readonly unknown[], options: GuideStepOptions = {}): StepBlock[] {
  const read = events.map(read_captured_event).filter((e): e is CapturedEvent => e !== null);
  const candidates = merge_capture_events(read, {
    hideSensitiveValues: options.hideSensitiveValues ?? true,
    customTerms: options.customTerms ?? [],
    doubleClickMs: options.doubleClickMs ?? 450,
    typingJoinMs: options.typingJoinMs ?? 30_000,
    keepScroll: options.keepScroll ?? false,
  });
  return candidates.map((candidate) => {
    const image = step_image_from_event(candidate.first, options.viewMode ?? 'auto');
    const target = step_target(candidate);
    const at = candidate.first.at;
    return {
      id: new_block_id('step'),
      kind: 'step',
      text: step_instruction_text(candidate.action, candidate.target),
      action: candidate.action,
      ...(target === undefined ? {} : { target }),
      ...(image === null ? {} : { image }),
      timestampMs: Math.max(0, Math.round(candidate.first.tMs)),
      ...(at === null ? {} : { capturedAt: at }),
    };
  });
}
