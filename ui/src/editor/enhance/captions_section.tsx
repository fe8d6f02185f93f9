import { Download, FileUp, ScrollText } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { Input } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import type { Cue } from '../../edit_model/captions/caption_cues';
import { caption_srt_text, caption_webvtt_text, parse_caption_file } from '../export/captions/caption_files';
import { cues_from_transcript } from '../../edit_model/captions/transcript_cues';
import { PanelSection } from '../panels/panel_frame';
import type { CaptionTrack } from '../shell/editor_load';
import { normalize_caption_style, type CaptionStyle } from '../../edit_model/look/caption_style';
import { CaptionStyleControls } from './caption_style_controls';
import { CAPTIONS_NOT_SAVED, cue_seconds, editable_cues, with_cue_text } from './captions_model';
import { useCaptionSaver } from './use_caption_saver';
import { useTextFileSaver } from './use_text_file_saver';
import { useTranscriptReader } from './use_transcript_reader';

export interface CaptionsSectionProps {
  readonly project: ProjectEntry;
  /** The edited version, or null for the main edit. */
  readonly versionId: string | null;
  readonly title: string;
  readonly durationMs: number;
  readonly captions: CaptionTrack | null;
  readonly onCaptions: (track: CaptionTrack) => void;
  /** The track as it is being edited, for the preview until it is saved; null when there is no unsaved change. */
  readonly onDraft?: ((track: CaptionTrack | null) => void) | undefined;
}

const CAPTION_FILES = '.srt,.vtt,text/vtt,application/x-subrip';

/** The caption track as cues to edit, made from the transcript or a caption file, saved and exported as SRT or VTT. */
export function CaptionsSection({ project, versionId, title, durationMs, captions, onCaptions, onDraft }: CaptionsSectionProps) {
  const readTranscript = useTranscriptReader(project.id);
  const saveTextFile = useTextFileSaver(project.id);
  const [cues, setCues] = useState<Cue[]>(() => editable_cues(captions, durationMs));
  // The stored style stays as it was read until a control changes it.
  const [style, setStyle] = useState<unknown>(captions?.style ?? null);
  const [changed, setChanged] = useState(false);
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const language = captions?.language ?? 'en';
  const revision = captions?.revision ?? 0;
  useEffect(() => {
    onDraft?.(changed ? { language, revision, cues, style } : null);
  }, [onDraft, changed, language, revision, cues, style]);
  useEffect(
    () => () => {
      onDraft?.(null);
    },
    [onDraft],
  );

  const saveTrack = useCaptionSaver({ project, versionId, durationMs, captions, onCaptions });
  const save = async (next: readonly Cue[]) => {
    setBusy(true);
    try {
      const shown = await saveTrack(next, style);
      setCues([...shown.cues] as Cue[]);
      setChanged(false);
      toast.success('Caption track saved');
    } catch (error) {
      toast.error(error_text(error, CAPTIONS_NOT_SAVED) || CAPTIONS_NOT_SAVED);
    } finally {
      setBusy(false);
    }
  };
  const fromTranscript = async () => {
    const segments = await readTranscript();
    if (segments.length === 0) return void toast.error('Connect transcription or import an SRT/VTT file first');
    await save(cues_from_transcript(segments, durationMs));
  };
  const importFile = async (files: FileList | null) => {
    const file = files?.[0];
    if (file === undefined) return;
    const parsed = parse_caption_file(await file.text(), durationMs);
    if (parsed.length === 0) return void toast.error('No valid caption cues were found');
    setCues(parsed);
    setChanged(true);
    toast.success(`${parsed.length} caption cues imported`);
  };
  const exportAs = (extension: 'srt' | 'vtt') =>
    saveTextFile(`${title || 'recording'}.${extension}`, extension === 'srt' ? caption_srt_text(cues) : caption_webvtt_text(cues), extension === 'srt' ? 'application/x-subrip' : 'text/vtt');

  return (
    <PanelSection title="Editable & kinetic captions">
      <div className="flex flex-wrap gap-1.5">
        <Button size="xs" disabled={busy} onClick={() => void fromTranscript()}>
          <ScrollText />
          Create from transcript
        </Button>
        <Button size="xs" disabled={busy} onClick={() => chooser.current?.click()}>
          <FileUp />
          Import
        </Button>
        <input ref={chooser} type="file" hidden accept={CAPTION_FILES} data-caption-file onChange={(event) => void importFile(event.target.files)} />
        <Button size="xs" disabled={cues.length === 0} onClick={() => void exportAs('srt')}>
          <Download />
          SRT
        </Button>
        <Button size="xs" disabled={cues.length === 0} onClick={() => void exportAs('vtt')}>
          <Download />
          VTT
        </Button>
      </div>
      {cues.length === 0 ? (
        <p className="text-xs text-fg-subtle">No captions yet.</p>
      ) : (
        <ul className="flex max-h-72 flex-col gap-1.5 overflow-y-auto" aria-label="Caption cues">
          {cues.map((cue, index) => (
            <li key={cue.id} className="flex flex-col gap-1" data-cue={cue.id}>
              <span className="text-2xs text-fg-subtle tabular-nums">
                {cue_seconds(cue.startMs)} – {cue_seconds(cue.endMs)}
              </span>
              <Input
                aria-label={`Caption ${index + 1}`}
                value={cue.text}
                onChange={(event) => {
                  setCues(with_cue_text(cues, index, event.target.value));
                  setChanged(true);
                }}
              />
            </li>
          ))}
        </ul>
      )}
      <CaptionStyleControls
        style={normalize_caption_style(style)}
        onChange={(next: CaptionStyle) => {
          setStyle(next);
          setChanged(true);
        }}
      />
      {changed && (
        <Button variant="primary" size="sm" className="self-start" disabled={busy} onClick={() => void save(cues)}>
          Save
        </Button>
      )}
    </PanelSection>
  );
}
