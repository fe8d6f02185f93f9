import { BookOpen, Download, Eye, FileQuestion, History, Link2, Lock, Send, X } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { CloudGates } from '../../common/cloud/cloud_gates';
import type { BackendClient } from '../../common/cloud/backend_client';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { CopyIdButton } from '../../common/copy_id_button';
import { backend_error_text, error_text } from '../../common/error_text';
import { read_guide_file } from '../../common/guide/export/read_guide_file';
import { is_record } from '../../common/guide/capture_event';
import { check_guide_document } from '../../common/guide/guide_checks';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { Button } from '../../common/ui/button';
import { EmptyState } from '../../common/ui/empty_state';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { user_locale } from '../../common/user_locale';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { WindowBar } from '../../desktop/window_bar';
import { type PictureTools, SopEditor } from '../editor/sop_editor';
import type { SopEditorHandle, UploadedImage } from '../editor/sop_editor_backend';
import { type ExportSource, SopExportDialog } from '../editor/sop_export_dialog';
import { cloud_guide_backend, cloud_guide_ops, type CloudGuideHost } from './cloud_guide_backend';
import {
  category_suggestions,
  has_unpublished_changes,
  read_asset_urls,
  read_guide_status,
  RESTORE_FAILED,
  share_link,
  unpublished_banner,
  viewer_stats,
  type GuideCloudStatus,
} from './guide_cloud_model';
import { GuideHistoryPanel } from './guide_history_panel';
import { import_into_guide, import_report } from './guide_import';
import { FilePickButton } from './file_pick_button';
import { GuidePublishDialog } from './guide_publish_dialog';
import { GuideShareDialog } from './guide_share_dialog';
import { GuideView } from './guide_view';
import { useCloudImages } from './use_cloud_images';

const FEATURE = {
  key: 'sop',
  title: "SOPs aren't turned on for your Vantorix site",
  body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_SOP). Guides you capture stay on this computer in the meantime.',
};

type Overlay = 'share' | 'publish' | 'export' | 'history' | null;

const failure_text = (error: unknown, fallback: string) => backend_error_text(error, error_text(error, fallback).trim() || fallback);
const NOT_IMPORTED = 'The guide file could not be imported';
const IMAGE_NOT_NAMED = 'Vantorix did not name an uploaded image';

/** A uid for a guide whose export data names none: its id's bytes in hexadecimal, 32 digits. */
function id_uid(sopId: string): string {
  const hex = Array.from(new TextEncoder().encode(sopId), (byte) => byte.toString(16).padStart(2, '0')).join('');
  return hex.padEnd(32, '0').slice(0, 32);
}

interface GuideRecord {
  readonly document: GuideDocument;
  readonly revision: number;
  readonly assetUrls: Readonly<Record<string, string>>;
  readonly status: GuideCloudStatus;
}

function read_record(answer: unknown, sopId: string): GuideRecord | null {
  if (!is_record(answer)) return null;
  const document = normalize_sop_document(answer.document);
  if (document === null) return null;
  const status = read_guide_status(answer, sopId);
  return { document, revision: status.revision, assetUrls: read_asset_urls(answer.assetUrls), status };
}

interface GuidePageProps {
  readonly sopId: string;
  readonly pictures: PictureTools;
}

/** The guide editor on the cloud guide, with its toolbar, banner and the four overlays around it. */
function GuideEditing({ sopId, pictures, record, client, onRestored }: GuidePageProps & { readonly record: GuideRecord; readonly client: BackendClient; readonly onRestored: () => void }) {
  const { desktop_api } = useWindowServices();
  const cloud = useCloud();
  const navigate = useNavigate();
  // The editor starts from the record as first drawn; later records only bring new image addresses.
  const [first] = useState(record);
  const [uploaded, setUploaded] = useState<Readonly<Record<string, string>>>({});
  const [versionUrls, setVersionUrls] = useState<Readonly<Record<string, string>>>({});
  const [overlay, setOverlay] = useState<Overlay>(null);
  const [preview, setPreview] = useState<GuideDocument | null>(null);
  const [handle, setHandle] = useState<SopEditorHandle | null>(null);
  const urls = useMemo(() => ({ ...versionUrls, ...first.assetUrls, ...record.assetUrls, ...uploaded }), [versionUrls, first, record, uploaded]);
  const fetchImage = useCallback(async (url: string) => (await desktop_api.cloudSopImage(sopId, url)) as Uint8Array<ArrayBuffer>, [desktop_api, sopId]);
  const images = useCloudImages(urls, fetchImage);
  const host = useMemo<CloudGuideHost>(
    () => ({
      uploadFrame: (id, picture, frame) => desktop_api.editorSopFrame(id, picture, frame),
      recognizeText: (picture) => desktop_api.recognizeTextBytes(picture),
      failureText: failure_text,
    }),
    [desktop_api],
  );
  const backend = useMemo(() => cloud_guide_backend(client, host, sopId), [client, host, sopId]);
  const ops = useMemo(() => cloud_guide_ops(client, sopId), [client, sopId]);
  const list = useOptionalQuery(client, 'sops:list', {});
  const categories = useMemo(() => category_suggestions(list.status === 'answered' ? list.answer : [], user_locale()), [list]);
  const insights = useOptionalQuery(overlay === 'share' ? client : null, 'sops:insights', { sopId });
  const onImageUploaded = useCallback((image: UploadedImage) => {
    const url = image.url;
    if (url !== undefined) setUploaded((known) => ({ ...known, [image.assetId]: url }));
  }, []);
  const status = record.status;
  const unpublished = has_unpublished_changes(status);
  const origin = cloud.host.publicOrigin ?? window.location.origin;

  const import_file = async (file: File, current: SopEditorHandle) => {
    try {
      const read = await read_guide_file(file);
      const imported = await import_into_guide(read, async (picture, size) => {
        const reply = await host.uploadFrame(sopId, picture, { ...size, role: 'image' });
        if (!is_record(reply) || typeof reply.assetId !== 'string') throw new Error(IMAGE_NOT_NAMED);
        return typeof reply.url === 'string' ? { assetId: reply.assetId, url: reply.url } : { assetId: reply.assetId };
      });
      setUploaded((known) => ({ ...known, ...Object.fromEntries(imported.uploaded) }));
      const document = normalize_sop_document(imported.document);
      if (document === null) throw new Error(NOT_IMPORTED);
      current.edit(() => document);
      toast.success(import_report(true, imported.dropped));
    } catch (error) {
      toast.error(failure_text(error, NOT_IMPORTED));
    }
  };
  const restore = async (number: number, current: SopEditorHandle) => {
    try {
      await current.flush();
      await client.mutation('sops:restoreVersion', { sopId, number, expectedRevision: current.getRevision() });
    } catch (error) {
      toast.error(failure_text(error, RESTORE_FAILED));
      return false;
    }
    toast.success(`Restored v${number} into the draft`);
    onRestored();
    return true;
  };
  const exportSource = (current: SopEditorHandle) => async (version: 'draft' | 'live'): Promise<ExportSource> => {
    if (version === 'draft') await current.flush();
    const data = await client.query('sops:exportData', { sopId, draft: version === 'draft' });
    const value = is_record(data) ? data : {};
    const document = normalize_sop_document(value.document) ?? current.doc;
    const exportUrls = read_asset_urls(value.assetUrls);
    const shared = status.access !== 'private' && status.shareToken !== null;
    const link = share_link(origin, status);
    return {
      document,
      facts: {
        uid: typeof value.uid === 'string' ? value.uid : id_uid(sopId),
        revision: typeof value.revision === 'number' ? value.revision : current.getRevision(),
        publishedVersion: version === 'live' ? status.publishedVersion : null,
      },
      loadImage: async (assetId) => {
        const url = exportUrls[assetId] ?? urls[assetId];
        return url === undefined ? null : new Blob([await fetchImage(url)]);
      },
      options: { partner: { guideUrl: shared ? link : '', imageUrl: (assetId) => (shared ? `${link}/i/${encodeURIComponent(assetId)}` : null) } },
    };
  };

  return (
    <>
      <SopEditor
        screen="guide"
        initial={{ document: first.document, revision: first.revision }}
        backend={backend}
        imageAddress={images.address}
        loadImage={images.load}
        pictures={pictures}
        savedText="Saved on Vantorix"
        videoChoices={() => desktop_api.editorSopCall('videoChoices', {})}
        webUrl={cloud.settings?.webUrl ?? null}
        categories={categories}
        conflictWords="web"
        onImageUploaded={onImageUploaded}
        onGone={() => navigate({ name: 'sops' })}
        toolbarStart={() => (
          <>
            <Button variant="ghost" size="sm" title="All guides" onClick={() => navigate({ name: 'sops' })}>
              <BookOpen /> SOPs
            </Button>
            <CopyIdButton target={{ kind: 'guide', id: sopId, local: false }} label="Copy guide ID for AI agents" write={(text) => desktop_api.copyText(text)} />
          </>
        )}
        toolbarEnd={(current) => {
          const open = (which: Overlay) => () => {
            setHandle(current);
            setOverlay(which);
          };
          return (
            <>
              <Button variant="ghost" size="sm" onClick={() => setPreview(current.doc)}>
                <Eye /> Preview
              </Button>
              <Button variant="ghost" size="sm" onClick={open('history')}>
                <History /> History
              </Button>
              <Button variant="ghost" size="sm" onClick={open('export')}>
                <Download /> Export
              </Button>
              <FilePickButton label="Import" accept=".zip,.json,application/zip,application/json" onPick={(file) => void import_file(file, current)} />
              <Button variant="ghost" size="sm" onClick={open('share')}>
                {status.access === 'private' ? <Lock /> : <Link2 />} Share
              </Button>
              <Button variant="primary" size="sm" onClick={open('publish')}>
                <Send /> Publish
              </Button>
            </>
          );
        }}
        banner={(current) =>
          unpublished ? (
            <div role="status" className="flex items-center gap-3 rounded-xl border border-primary/30 bg-primary/5 px-4 py-3 text-sm text-fg" data-banner="unpublished">
              <p className="flex-1">{unpublished_banner(status)}</p>
              <Button
                size="sm"
                variant="outline"
                onClick={() => {
                  setHandle(current);
                  setOverlay('publish');
                }}
              >
                Publish
              </Button>
            </div>
          ) : null
        }
      />
      {overlay === 'share' && handle !== null && (
        <GuideShareDialog
          status={status}
          title={handle.doc.title}
          findings={check_guide_document(handle.doc)}
          origin={origin}
          ops={ops}
          failureText={failure_text}
          flush={handle.flush}
          copy={(text) => cloud.host.copyText(text)}
          open={(url) => void cloud.host.openUrl(url)}
          stats={insights.status === 'answered' ? viewer_stats(insights.answer) : null}
          onClose={() => setOverlay(null)}
        />
      )}
      {overlay === 'publish' && handle !== null && (
        <GuidePublishDialog
          status={status}
          findings={check_guide_document(handle.doc)}
          ops={ops}
          failureText={failure_text}
          flush={handle.flush}
          getRevision={handle.getRevision}
          onClose={() => setOverlay(null)}
        />
      )}
      {overlay === 'export' && handle !== null && (
        <SopExportDialog
          owner={{ liveVersion: status.publishedVersion, unpublishedChanges: unpublished }}
          load={exportSource(handle)}
          save={(file, fileName) => desktop_api.saveExportFile(file, fileName)}
          onClose={() => setOverlay(null)}
        />
      )}
      {overlay === 'history' && handle !== null && (
        <GuideHistoryPanel
          client={client}
          sopId={sopId}
          liveVersion={status.publishedVersion}
          restore={(number) => restore(number, handle)}
          imageAddress={images.address}
          onVersionImages={setVersionUrls}
          onClose={() => setOverlay(null)}
        />
      )}
      {preview !== null && (
        <div className="fixed inset-0 z-40 flex flex-col bg-canvas" role="dialog" aria-label="Preview" data-guide-preview>
          <header className="flex h-13 shrink-0 items-center gap-3 border-b border-line bg-surface px-4">
            <h2 className="flex-1 text-base font-semibold text-fg">
              Preview <span className="font-normal text-fg-subtle">· how viewers see the draft</span>
            </h2>
            <Button variant="ghost" size="sm" onClick={() => setPreview(null)}>
              <X /> Close
            </Button>
          </header>
          <GuideView document={preview} imageAddress={images.address} title="Preview" className="min-h-0 flex-1" />
        </div>
      )}
    </>
  );
}

/** The guide of the route, as the backend has it now: a spinner, "Guide not found", or the editor. */
function GuidePage({ sopId, pictures }: GuidePageProps) {
  const client = useBackendClient();
  const navigate = useNavigate();
  const [reloads, setReloads] = useState(0);
  const answer = useOptionalQuery(client, 'sops:get', { sopId });
  if (answer.status === 'failed') throw answer.error;
  if (answer.status === 'pending') {
    return (
      <>
        <WindowBar title="Guide" />
        <div className="flex flex-1 items-center justify-center">
          <Spinner size="lg" label="Opening the guide" />
        </div>
      </>
    );
  }
  const record = read_record(answer.answer, sopId);
  if (record === null) {
    return (
      <>
        <WindowBar title="Guide" />
        <div className="flex flex-1 items-center justify-center p-8">
          <EmptyState
            icon={<FileQuestion />}
            title="Guide not found"
            body="It may have been deleted, or it belongs to another account."
            action={<Button onClick={() => navigate({ name: 'sops' })}>All guides</Button>}
          />
        </div>
      </>
    );
  }
  return <GuideEditing key={`${sopId}:${reloads}`} sopId={sopId} pictures={pictures} record={record} client={client} onRestored={() => setReloads((n) => n + 1)} />;
}

/** The main window's route "guide": a guide that lives on Vantorix, edited in place. */
export function CloudGuideScreen({ guideId, pictures }: { readonly guideId: string; readonly pictures: PictureTools }) {
  const cloud = useCloud();
  const navigate = useNavigate();
  const ready = backend_ready(cloud);
  return (
    <div className="flex h-full flex-col bg-canvas" data-screen={ready ? 'guide-page' : 'guide'}>
      {!ready && (
        <WindowBar
          title="Guide"
          actions={
            <Button variant="ghost" size="sm" onClick={() => navigate({ name: 'sops' })}>
              <BookOpen /> SOPs
            </Button>
          }
        />
      )}
      <div className="flex min-h-0 flex-1 flex-col">
        <CloudGates reason="to edit this guide" feature={FEATURE} what="this guide">
          <GuidePage sopId={guideId} pictures={pictures} />
        </CloudGates>
      </div>
    </div>
  );
}
