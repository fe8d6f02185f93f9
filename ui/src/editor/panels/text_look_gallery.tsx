import { Segmented } from '../../common/ui/segmented';
import { TEXT_LOOKS, text_look_of, with_text_look } from '../../edit_model/look/text_looks';
import { MOTION_IDS, MOTIONS, type MotionId, with_motion } from '../../edit_model/overlays/motions';
import { TITLE_LOOKS, type ItemAnimation, type TextOverlay } from '../../edit_model/state/edit_state_types';
import { cn } from '../../common/ui/cn';
import { PanelSection } from './panel_frame';

const same_animation = (a: ItemAnimation | undefined, b: ItemAnimation | undefined) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** The motion an animation is, or null for one of its own. */
export function motion_of(animation: ItemAnimation | undefined): MotionId | null {
  return MOTION_IDS.find((id) => same_animation(MOTIONS[id].animation, animation)) ?? null;
}

/** The text looks as tiles, and the motions, for a plain text. */
export function TextLookGallery({ text, onChange }: { readonly text: TextOverlay; readonly onChange: (text: TextOverlay) => void }) {
  const current = text_look_of(text);
  const motion = motion_of(text.animation);
  return (
    <PanelSection title="Text looks">
      <div className="grid grid-cols-3 gap-2" role="radiogroup" aria-label="Text look">
        {TITLE_LOOKS.map((id) => {
          const look = TEXT_LOOKS[id];
          return (
            <button
              key={id}
              type="button"
              role="radio"
              aria-checked={current === id}
              onClick={() => onChange(with_text_look(text, id))}
              className={cn(
                'flex h-16 flex-col items-center justify-center gap-1 rounded-md border bg-surface p-1.5 text-center transition-colors hover:border-primary',
                current === id ? 'border-primary ring-2 ring-ring' : 'border-line',
              )}
            >
              {/* Light looks are drawn over video: the sample sits on a dark strip as it would. */}
              <span className="flex h-7 w-full items-center justify-center rounded-sm bg-hud">
                <span className="max-w-full truncate rounded-xs px-1 text-xs leading-4" style={{ color: look.color, background: look.background, fontWeight: look.style.weight ?? 600 }}>
                  {id === 'big-number' ? look.sample : 'Aa'}
                </span>
              </span>
              <span className="text-[11px] text-fg-subtle">{look.label}</span>
            </button>
          );
        })}
      </div>
      <div className="flex flex-col gap-1.5">
        <span className="text-xs font-medium text-fg-muted">Motion{motion === null ? ' · custom' : ''}</span>
        <Segmented wrap label="Motion" options={MOTION_IDS.map((id) => ({ value: id, label: MOTIONS[id].label }))} value={motion} onChange={(id) => onChange(with_motion(text, id))} />
      </div>
    </PanelSection>
  );
}
