import { TEXT_LOOKS, text_look_of, with_text_look } from '../../edit_model/look/text_looks';
import { with_motion } from '../../edit_model/overlays/motions';
import { TITLE_LOOKS, type TextOverlay } from '../../edit_model/state/edit_state_types';
import { cn } from '../../common/ui/cn';
import { MotionRow } from './motion_row';
import { PanelSection } from './panel_frame';

/** The text looks as tiles, and the motions, for a plain text. */
export function TextLookGallery({ text, onChange }: { readonly text: TextOverlay; readonly onChange: (text: TextOverlay) => void }) {
  const current = text_look_of(text);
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
      <MotionRow animation={text.animation} onChange={(id) => onChange(with_motion(text, id))} />
    </PanelSection>
  );
}
