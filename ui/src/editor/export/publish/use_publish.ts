import { useMemo, useRef, useState } from 'react';
import type { ProjectEntry } from '../../../common/project/project_entry';
import { toast } from '../../../common/ui/toast';
import { desktop_publishing, type PublishServices, type SavedEdit } from '../destinations/publishing';
import type { EditSource } from '../edit_source';
import type { CoreEncoding } from '../pipeline/core_encoding_types';
import { export_run_support } from '../pipeline/export_edited_video';
import { PUBLISH_READY, run_publish, type PublishStep } from './publish_run';
import { render_for_publish } from './render_for_publish';

export type PublishPhase =
  | { readonly kind: 'idle' }
  | { readonly kind: 'working'; readonly step: PublishStep; readonly progress: number }
  | { readonly kind: 'published' }
  | { readonly kind: 'failed'; readonly message: string };

export interface PublishHost {
  readonly source: EditSource;
  /** The version published; null for the recording's own edit. */
  readonly versionId: string | null;
  readonly services: PublishServices;
  readonly fileAddress: (path: string) => string;
  readonly coreEncoding?: CoreEncoding;
  readonly saveForPublish: () => Promise<SavedEdit>;
  readonly replaceProject: (project: ProjectEntry) => void;
}

/** The publish dialog's run: one at a time, cancellable, each step and the outcome shown. */
export function usePublish(host: PublishHost) {
  const [phase, setPhase] = useState<PublishPhase>({ kind: 'idle' });
  const controller = useRef<AbortController | null>(null);
  const support = useMemo(() => export_run_support(), []);
  const { source } = host;

  const start = async () => {
    if (controller.current !== null || !support.supported) return;
    const abort = new AbortController();
    controller.current = abort;
    const adapter = desktop_publishing(host.services, { projectId: source.project.id, versionId: host.versionId, sourceDurationMs: source.durationMs });
    const outcome = await run_publish(
      {
        adapter,
        save: host.saveForPublish,
        render: (signal, onProgress) => render_for_publish(source, host, signal, onProgress),
        project: host.replaceProject,
        step: (step, progress) => setPhase({ kind: 'working', step, progress }),
      },
      abort.signal,
    );
    controller.current = null;
    if (outcome.kind === 'published') {
      setPhase({ kind: 'published' });
      toast.success(PUBLISH_READY);
      return;
    }
    setPhase({ kind: 'failed', message: outcome.message });
    if (!outcome.canceled) toast.error(outcome.message);
  };

  return { phase, support, start, cancel: () => controller.current?.abort(), reset: () => setPhase({ kind: 'idle' }) };
}

export type PublishModel = ReturnType<typeof usePublish>;
