import { Download, FolderOpen, ListChecks, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { CopyIdButton } from '../../common/copy_id_button';
import { error_text } from '../../common/error_text';
import { is_record } from '../../common/guide/capture_event';
import { PLACES } from '../../common/platform_names';
import { Button } from '../../common/ui/button';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import type { Listen } from '../../common/use_listen';
import { file_url } from '../../desktop/file_url';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { WindowBar } from '../../desktop/window_bar';
import { measure_picture } from '../../common/guide/guide_image_services';
import { recognized_lines } from '../editor/recognized_lines';
import type { ExternalChange, SopEditorHandle } from '../editor/sop_editor_backend';
import { type PictureTools, SopEditor } from '../editor/sop_editor';
import { local_export_source, SopExportDialog } from '../editor/sop_export_dialog';
import { read_agent_edit } from './agent_edits';
import { draft_backend, draft_guide, type DraftReply, type DraftStore, open_draft } from './draft_backend';
import { type DraftCloudCommands } from './draft_cloud';
import { DraftCloudActions, DraftCloudLine } from './draft_cloud_actions';
import { useDraftCloud } from './use_draft_cloud';
import { BACK_TO_LIBRARY, capture_footer, type CaptureFacts, DELETE_CONFIRM, MOVED_TO_TRASH, OPEN_FAILED, SAVED_HERE } from './review_texts';

export interface SopDraftEditorProps {
  readonly draftId: string;
  readonly pictures: PictureTools;
}

function capture_facts(capture: unknown): CaptureFacts {
  const info = is_record(capture) && is_record(capture.capture) ? capture.capture : {};
  const latency = is_record(info.latency) ? info.latency : {};
  return {
    accessibility: info.accessibility === true,
    typing: info.typing === true,
    savedP50: typeof latency.savedP50 === 'number' ? latency.savedP50 : null,
  };
}

/** The SOP review: one captured draft corrected, blurred and saved with revisions on this computer. */
export function SopDraftEditor({ draftId, pictures }: SopDraftEditorProps) {
  const { desktop_api, bridge, listeners } = useWindowServices();
  const navigate = useNavigate();
  const [opened, setOpened] = useState<{ readonly reply: DraftReply } | { readonly error: string } | null>(null);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [exporting, setExporting] = useState<SopEditorHandle | null>(null);
  const store = useMemo<DraftStore>(
    () => ({
      load: () => desktop_api.getSopDraft(draftId) as Promise<DraftReply>,
      save: (document, baseRevision, overwrite) => desktop_api.saveSopDocument(draftId, document, baseRevision, overwrite),
      writeAsset: (assetId, picture) => desktop_api.writeSopAsset(draftId, assetId, picture),
      recognize: async (picture) => recognized_lines(await desktop_api.recognizeTextBytes(picture), (await measure_picture(picture)) ?? { width: 1, height: 1 }),
    }),
    [desktop_api, draftId],
  );
  const backend = useMemo(() => draft_backend(store, navigator.language), [store]);
  const loadImage = useCallback(
    async (assetId: string) => new Blob([(await desktop_api.readSopAsset(draftId, assetId)) as Uint8Array<ArrayBuffer>], { type: 'image/png' }),
    [desktop_api, draftId],
  );
  const changes = useCallback<Listen<[ExternalChange]>>(
    (handler) =>
      listeners.on_sop_edited((payload) => {
        const edit = read_agent_edit(payload);
        if (edit !== null && edit.sopId === draftId) handler(edit);
      }),
    [listeners, draftId],
  );
  const leave = useCallback(() => navigate({ name: 'sops' }), [navigate]);
  const cloudCommands = useMemo<DraftCloudCommands>(
    () => ({
      link: () => desktop_api.sopCloudLink(draftId),
      siteStatus: () => desktop_api.sopSiteStatus(),
      begin: (title) => desktop_api.sopCloudBegin(draftId, title),
      asset: (assetId) => desktop_api.sopCloudAsset(draftId, assetId),
      save: (document, force, fingerprint) => desktop_api.sopCloudSave(draftId, document, force, fingerprint),
      call: (call, args) => desktop_api.editorSopCall(call, args),
    }),
    [desktop_api, draftId],
  );
  const cloud = useDraftCloud(cloudCommands);
  const webUrl = useCloud().settings?.webUrl ?? null;

  useEffect(() => {
    let live = true;
    void open_draft(store, OPEN_FAILED).then((result) => live && setOpened(result));
    return () => {
      live = false;
    };
  }, [store]);

  if (opened !== null && 'error' in opened) {
    return (
      <div className="flex h-full flex-col bg-canvas" data-screen="sop">
        <WindowBar title="SOP" />
        <div className="flex flex-1 items-center justify-center p-8">
          <EmptyState icon={<ListChecks />} title={opened.error} action={<Button onClick={leave}>{BACK_TO_LIBRARY}</Button>} />
        </div>
      </div>
    );
  }
  if (opened === null) {
    return (
      <div className="flex h-full items-center justify-center bg-canvas" data-screen="sop">
        <Spinner size="lg" label="Opening the SOP" />
      </div>
    );
  }
  const draft = opened.reply;
  const remove = (handle: SopEditorHandle) =>
    setConfirmation({
      text: DELETE_CONFIRM,
      confirm: 'Delete',
      run: () =>
        void handle.remove(() => desktop_api.deleteSopDraft(draftId)).then((gone) => {
          if (!gone) return;
          toast(MOVED_TO_TRASH);
          leave();
        }),
    });

  return (
    <>
      <SopEditor
        screen="sop"
        initial={draft_guide(draft, navigator.language)}
        backend={backend}
        imageAddress={(assetId) => file_url(bridge, `${draft.assetsDir}/${assetId}.png`)}
        loadImage={loadImage}
        pictures={pictures}
        savedText={SAVED_HERE}
        videoChoices={() => desktop_api.editorSopCall('videoChoices', {})}
        webUrl={webUrl}
        changes={changes}
        onGone={leave}
        toolbarEnd={(handle) => (
          <>
            <CopyIdButton
              target={cloud.link === null ? { kind: 'guide', id: draftId, local: true } : { kind: 'guide', id: cloud.link.sopId, local: false }}
              label="Copy guide ID for AI agents"
              write={(text) => desktop_api.copyText(text)}
            />
            <DraftCloudActions handle={handle} commands={cloudCommands} cloud={cloud} />
            <Button variant="ghost" size="sm" onClick={() => setExporting(handle)}>
              <Download /> Export
            </Button>
            <Button variant="ghost" size="sm" onClick={() => void desktop_api.revealPath(draft.dir).catch((error: unknown) => toast.error(error_text(error)))}>
              <FolderOpen /> {PLACES.show_in_folder}
            </Button>
            <Button variant="ghost" size="icon-sm" title="Delete this SOP" aria-label="Delete" onClick={() => remove(handle)}>
              <Trash2 />
            </Button>
          </>
        )}
        banner={(handle) => <DraftCloudLine handle={handle} cloud={cloud} />}
        footer={<p className="pt-2 text-center text-xs text-fg-subtle">{capture_footer(capture_facts(draft.capture))}</p>}
      />
      {exporting !== null && (
        <SopExportDialog
          owner={{ liveVersion: null, unpublishedChanges: false }}
          load={local_export_source(exporting, draftId, loadImage)}
          save={(file, fileName) => desktop_api.saveExportFile(file, fileName)}
          onClose={() => setExporting(null)}
        />
      )}
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
    </>
  );
}
