import { EyeOff, Undo2, X } from 'lucide-react';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Spinner } from '../../common/ui/spinner';
import type { GuideImage, RedactionSuggestion } from '../../common/guide/guide_types';
import { applied_blurs, BLUR_KIND_LABELS } from '../../common/guide/step_blurs';

/** What the chips under a picture do: blur chosen suggestions, dismiss one, undo an applied blur. */
export interface BlurActions {
  readonly blur: (suggestions: readonly RedactionSuggestion[]) => void;
  readonly dismiss: (suggestion: RedactionSuggestion) => void;
  readonly undoBlur: (markId: string) => void;
}

/**
 * The suggested blurs of a guide picture (a step's screenshot, an image block) to blur or dismiss,
 * and the blurs applied to undo; all disabled, with a spinner, while the picture is redrawn.
 */
export function BlurChips({ image, busy, actions }: { readonly image: GuideImage; readonly busy: boolean; readonly actions: BlurActions }) {
  const suggestions = image.suggestedRedactions ?? [];
  const blurs = applied_blurs(image);
  if (suggestions.length === 0 && blurs.length === 0) return null;
  return (
    <div className="flex flex-wrap items-center gap-2">
      {suggestions.map((s) => (
        <span key={s.id} className="inline-flex items-center rounded-md border border-warning/50 bg-warning-soft text-warning-soft-fg">
          <button type="button" disabled={busy} title="Blur it in the screenshot" className="inline-flex items-center gap-1 px-2 py-1 text-xs font-medium disabled:opacity-50" onClick={() => actions.blur([s])}>
            <EyeOff className="size-3.5" /> Blur {BLUR_KIND_LABELS[s.kind].toLowerCase()}
          </button>
          <button type="button" disabled={busy} aria-label="Dismiss suggestion" className="px-1.5 py-1 disabled:opacity-50" onClick={() => actions.dismiss(s)}>
            <X className="size-3.5" />
          </button>
        </span>
      ))}
      {suggestions.length >= 2 && (
        <Button size="xs" variant="secondary" disabled={busy} onClick={() => actions.blur(suggestions)}>
          Blur all
        </Button>
      )}
      {blurs.map((markId, i) => (
        <span key={markId} className="inline-flex items-center gap-1">
          <Badge>
            <EyeOff className="size-3.5" /> Blurred{blurs.length > 1 ? ` ${i + 1}` : ''}
          </Badge>
          <Button size="xs" variant="ghost" disabled={busy} title="Remove this blur" onClick={() => actions.undoBlur(markId)}>
            <Undo2 /> Undo
          </Button>
        </span>
      ))}
      {busy && <Spinner size="sm" label="Updating the screenshot" />}
    </div>
  );
}
