import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { ANIMATED_CAPTION_PRESETS, type AnimatedCaptionPreset } from '../../edit_model/look/caption_style';
import { FORMAT_PRESETS, type FormatPresetId } from '../../edit_model/look/format_presets';
import { CAPTION_LOOK_LABELS } from '../../render/captions/caption_look_labels';
import type { FormatRequest } from './make_format';

const HOOK_TITLE_CHARS = 120;

export interface FormatDialogProps {
  /** The format being made, or null while closed. */
  readonly preset: FormatPresetId | null;
  readonly videoTitle: string;
  readonly onClose: () => void;
  /** Makes the version; settles when it is made or has failed (and said so). */
  readonly onCreate: (request: FormatRequest) => Promise<void>;
}

/** A social format's dialog: its caption look and hook title, then a new version from Main. */
export function FormatDialog({ preset, videoTitle, onClose, onCreate }: FormatDialogProps) {
  return (
    <Dialog open={preset !== null} onOpenChange={(open) => !open && onClose()}>
      {preset !== null && <FormatChoices key={preset} preset={preset} videoTitle={videoTitle} onClose={onClose} onCreate={onCreate} />}
    </Dialog>
  );
}

function FormatChoices({ preset, videoTitle, onClose, onCreate }: Omit<FormatDialogProps, 'preset'> & { readonly preset: FormatPresetId }) {
  const format = FORMAT_PRESETS[preset];
  const [captions, setCaptions] = useState<AnimatedCaptionPreset>(format.captions);
  const [hook, setHook] = useState(true);
  const [title, setTitle] = useState(Array.from(videoTitle).slice(0, HOOK_TITLE_CHARS).join(''));
  const [creating, setCreating] = useState(false);
  const create = async () => {
    setCreating(true);
    try {
      await onCreate({ preset, captions, hookTitle: hook ? title : null });
    } finally {
      setCreating(false);
    }
  };
  return (
    <DialogContent data-format-dialog={preset}>
      <DialogHeader>
        <DialogTitle>{format.action}</DialogTitle>
        <DialogDescription>
          A new version is made from Main, so the original stays as it is: {format.aspect}, filled, with animated captions from the transcript, everything inside the {format.aspect}{' '}
          safe area and text in the Title look.
        </DialogDescription>
      </DialogHeader>
      <div className="flex flex-col gap-4">
        <Field label="Caption look" hint={CAPTION_LOOK_LABELS[captions].description}>
          <Select
            aria-label="Caption look"
            options={ANIMATED_CAPTION_PRESETS.map((look) => ({ value: look, label: CAPTION_LOOK_LABELS[look].label }))}
            value={captions}
            onValueChange={(look) => setCaptions(look as AnimatedCaptionPreset)}
          />
        </Field>
        <Checkbox checked={hook} onCheckedChange={setHook} label="Add a hook title for the first 3 seconds" />
        {hook && (
          <Field label="Hook title">
            <Input value={title} maxLength={HOOK_TITLE_CHARS} onChange={(event) => setTitle(event.target.value)} />
          </Field>
        )}
      </div>
      <DialogFooter>
        <Button variant="ghost" onClick={onClose} disabled={creating}>
          Cancel
        </Button>
        <Button variant="primary" onClick={() => void create()} disabled={creating}>
          Create {format.versionName} version
        </Button>
      </DialogFooter>
    </DialogContent>
  );
}
