import { useMemo, useRef, useState } from 'react';
import { error_text } from '../../../common/error_text';
import type { ExportDestinations } from '../destinations/export_destinations';
import { edit_render_input, type EditSource } from '../edit_source';
import type { CoreEncoding } from '../pipeline/core_encoding_types';
import { record_edited_video } from '../pipeline/export_edited_video';
import { is_cancellation } from '../pipeline/cancellation';
import { gif_from_edit } from './gif_from_edit';
import { gif_support } from './gif_support';
import { edit_timeline_map } from '../../../edit_model/tracks/edit_timeline';
import { gif_from_video } from '../../../render/gif/gif_from_video';
import { gif_dialog_file_name, GIF_FAILED, gif_part_edit, GIF_PHASES, gif_range, initial_gif_range, playhead_in_edit, type GifRangeMode } from './gif_dialog_model';
import { gif_size_text } from '../page/export_jobs';
import { useGifSettings } from './use_gif_settings';

const RENDER_SHARE = 0.75;
const WIDE_GIF = 1280;

export type GifRun =
  | { readonly kind: 'idle' }
  | { readonly kind: 'working'; readonly phase: string; readonly progress: number }
  | { readonly kind: 'done'; readonly path: string; readonly text: string }
  | { readonly kind: 'failed'; readonly message: string };

export interface GifExportHost {
  readonly source: EditSource;
  readonly title: string;
  /** Where the editor's playhead stands in the recording when the dialog opens. */
  readonly playheadSourceMs: number;
  readonly fileAddress: (path: string) => string;
  readonly coreEncoding?: CoreEncoding;
  readonly destinations: ExportDestinations;
  /** Saves the edit now; rejects with the reason when it cannot. */
  readonly save: () => Promise<void>;
}

/** The GIF dialog's state: settings, range, and one run at a time. */
export function useGifExport(host: GifExportHost) {
  const { source } = host;
  const lengthMs = useMemo(() => edit_timeline_map(source.durationMs, source.editState.cuts, source.editState.trim).durationMs, [source]);
  // The range is taken once, when the dialog opens.
  const [opening] = useState(() => initial_gif_range(lengthMs, playhead_in_edit(source.editState, source.durationMs, host.playheadSourceMs)));
  const [settings, setSettings] = useGifSettings();
  const [mode, setMode] = useState<GifRangeMode>(opening.mode);
  const [from, setFrom] = useState(opening.from);
  const [to, setTo] = useState(opening.to);
  const [run, setRun] = useState<GifRun>({ kind: 'idle' });
  const controller = useRef<AbortController | null>(null);
  const support = useMemo(() => gif_support(), []);
  const range = gif_range(mode, from, to, lengthMs);

  const start = async () => {
    if (run.kind === 'working' || 'error' in range || !support.supported) return;
    const abort = new AbortController();
    controller.current = abort;
    const { signal } = abort;
    setRun({ kind: 'working', phase: GIF_PHASES.rendering, progress: 0 });
    try {
      await host.save();
      const editState = gif_part_edit(source.editState, source.durationMs, range);
      const render = { ...edit_render_input(source, host.fileAddress, editState), resolution: settings.maxWidth <= WIDE_GIF ? ('720p' as const) : ('1080p' as const), signal };
      const encoding = (from: number) => (fraction: number) => setRun({ kind: 'working', phase: GIF_PHASES.encoding, progress: from + fraction * (1 - from) });
      let gif: Blob;
      if (support.recorded) {
        const video = await record_edited_video({ ...render, onProgress: (record) => setRun({ kind: 'working', phase: GIF_PHASES.rendering, progress: record.progress * RENDER_SHARE }) });
        setRun({ kind: 'working', phase: GIF_PHASES.encoding, progress: RENDER_SHARE });
        gif = await gif_from_video(video, settings, { signal, lengthMs: range.lengthMs, onProgress: encoding(RENDER_SHARE) });
      } else {
        gif = await gif_from_edit(render, settings, { onProgress: encoding(0) });
      }
      setRun({ kind: 'working', phase: GIF_PHASES.saving, progress: 1 });
      const path = await host.destinations.saveGif(gif_dialog_file_name(host.title, range, lengthMs), gif);
      setRun({ kind: 'done', path, text: `GIF ready (${gif_size_text(gif.size)})` });
    } catch (error) {
      setRun(is_cancellation(error) || signal.aborted ? { kind: 'idle' } : { kind: 'failed', message: error_text(error, GIF_FAILED) });
    } finally {
      controller.current = null;
    }
  };

  return {
    settings,
    setSettings,
    lengthMs,
    mode,
    setMode,
    from,
    setFrom,
    to,
    setTo,
    range,
    run,
    support,
    start,
    cancel: () => controller.current?.abort(),
  };
}

export type GifExportModel = ReturnType<typeof useGifExport>;
