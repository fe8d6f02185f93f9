import type { AnimationPhase, ItemAnimation, TextOverlay, TextStyle } from '../../edit_model/state/edit_state_types';

export const PLAIN_TEXT_LOOK = { fontSize: 42, color: '#ffffff', background: '#111827cc' } as const;
const DEFAULT_STYLE: TextStyle = { font: 'sans', weight: 600 };
const OUTLINE = { outlineColor: '#0f172a', outlineWidth: 3 } as const;
export const DEFAULT_PHASE_MS = 500;

/** "Plain": the look of new text, without a style. */
export function plain_text(text: TextOverlay): TextOverlay {
  const { style: _style, ...rest } = text;
  return { ...rest, ...PLAIN_TEXT_LOOK };
}

export type StyleChange = { readonly font: TextStyle['font'] } | { readonly weight: number } | { readonly outline: boolean } | { readonly shadow: boolean };

/** A text with one part of its style changed; a style made by hand is no longer a preset's. */
export function restyled(text: TextOverlay, change: StyleChange): TextOverlay {
  const { preset: _preset, outlineColor: _colour, outlineWidth: _width, shadow: _shadow, ...base } = text.style ?? DEFAULT_STYLE;
  const current = text.style ?? DEFAULT_STYLE;
  const outline = 'outline' in change ? change.outline : current.outlineWidth !== undefined && current.outlineWidth > 0;
  const shadow = 'shadow' in change ? change.shadow : current.shadow === true;
  const style: TextStyle = {
    ...base,
    ...('font' in change ? { font: change.font } : {}),
    ...('weight' in change ? { weight: change.weight } : {}),
    ...(outline ? { outlineColor: current.outlineColor ?? OUTLINE.outlineColor, outlineWidth: current.outlineWidth ?? OUTLINE.outlineWidth } : {}),
    ...(shadow ? { shadow: true as const } : {}),
  };
  return { ...text, style };
}

/** The animation with its entrance or exit set (null: none); without either there is no animation. */
export function with_phase(animation: ItemAnimation | undefined, which: 'in' | 'out', phase: AnimationPhase | null): ItemAnimation | undefined {
  const { [which]: _old, ...rest } = animation ?? {};
  const next: ItemAnimation = phase === null ? rest : { ...rest, [which]: phase };
  return next.in === undefined && next.out === undefined ? undefined : next;
}

/** A phase of the given type, keeping the duration and direction of the phase it replaces. */
export function phase_of(type: AnimationPhase['type'], old: AnimationPhase | undefined): AnimationPhase {
  const durationMs = old?.durationMs ?? DEFAULT_PHASE_MS;
  return type === 'slide' ? { type, direction: old?.direction ?? 'up', durationMs } : { type, durationMs };
}

/** The duration of a phase from seconds, 0.1 to 5 s, in whole ms. */
export function phase_ms(seconds: number): number {
  return Math.round(Math.min(5, Math.max(0.1, seconds)) * 1000);
}
