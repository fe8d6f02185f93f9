import { useEffect, useRef, useState } from 'react';
import { error_text } from '../common/error_text';
import { Field } from '../common/ui/field';
import { Select } from '../common/ui/select';
import { Switch } from '../common/ui/switch';
import { toast } from '../common/ui/toast';
import { platform_feature_on, platform_unavailable_text } from '../desktop/platform_info';
import { SettingsHeading } from '../common/ui/settings_section';
import { useWindowServices } from '../desktop/window_context';
import { model_hint, model_option_label, read_transcription_settings_reply, type TranscriptionSettingsReply } from './transcription_model';
import { PLACES } from '../common/platform_names';

const SAVE_FAILED = 'Could not save the transcription settings';

/** Which speech model transcribes on this computer, and whether new recordings are transcribed. */
export function TranscriptionSettingsSection() {
  const { desktop_api, platform } = useWindowServices();
  const available = platform_feature_on(platform, 'localTranscription');
  const [shown, setShown] = useState<TranscriptionSettingsReply | null>(null);
  // Saves answer in the order they were made; only the latest one's answer is shown.
  const latestSave = useRef(0);

  useEffect(() => {
    let live = true;
    desktop_api.transcriptionSettings().then(
      (reply) => {
        const read = read_transcription_settings_reply(reply);
        if (live && read !== null) setShown(read);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  if (!available) {
    return (
      <div className="flex flex-col pb-5" data-transcription-settings="">
        <SettingsHeading title="Transcription" />
        <p className="mx-5 text-sm text-fg-muted" data-unavailable="">
          Transcribing on this computer: {platform_unavailable_text(platform)}.
        </p>
      </div>
    );
  }
  if (shown === null) return <div data-transcription-settings="" />;

  const save = (settings: { readonly model: string; readonly autoTranscribe: boolean }) => {
    setShown({ ...shown, ...settings });
    const made = ++latestSave.current;
    desktop_api.saveTranscriptionSettings(settings).then(
      (reply) => {
        const read = read_transcription_settings_reply(reply);
        if (read !== null && made === latestSave.current) setShown(read);
      },
      (error: unknown) => toast.error(error_text(error, SAVE_FAILED)),
    );
  };
  const chosen = shown.models.find((model) => model.id === shown.model);

  return (
    <div className="flex flex-col pb-5" data-transcription-settings="">
      <SettingsHeading title="Transcription" />
      <div className="mx-5 flex flex-col gap-4 rounded-lg border border-line p-4">
        <Field label={`Model (runs on ${PLACES.this_computer})`} hint={chosen === undefined ? undefined : model_hint(chosen)}>
          <Select
            id="whisper-model"
            className="max-w-80"
            value={shown.model}
            options={shown.models.map((model) => ({ value: model.id, label: model_option_label(model) }))}
            onValueChange={(model) => save({ model, autoTranscribe: shown.autoTranscribe })}
          />
        </Field>
        <Switch
          id="auto-transcribe"
          label="Transcribe new recordings and imports when they open"
          checked={shown.autoTranscribe}
          onChange={(autoTranscribe) => save({ model: shown.model, autoTranscribe })}
        />
      </div>
      <p className="mx-5 mt-3 text-xs text-fg-subtle">Audio never leaves {PLACES.this_computer}. Automatic transcription starts once the model has been downloaded.</p>
    </div>
  );
}
