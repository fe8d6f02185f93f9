import { CloudUpload, ExternalLink, Link2, Lock, Send } from 'lucide-react';
import { useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { check_guide_document } from '../../common/guide/guide_checks';
import { Button } from '../../common/ui/button';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { failure_text } from '../editor/editor_session';
import type { SopEditorHandle } from '../editor/sop_editor_backend';
import { publish_status_text } from '../cloud/guide_cloud_model';
import { GuidePublishDialog } from '../cloud/guide_publish_dialog';
import { GuideShareDialog } from '../cloud/guide_share_dialog';
import { has_local_changes } from '../../common/guide/cloud_guide';
import { type DraftCloudCommands, draft_cloud_ops, SITE_OFF, UPLOAD_CONFLICT, upload_draft } from './draft_cloud';
import type { DraftCloud } from './use_draft_cloud';

const UPLOAD_FAILED = 'The guide could not be uploaded';
const UPLOADED = 'Uploaded to Vantorix';

type Dialog = 'share' | 'publish' | null;

export interface DraftCloudActionsProps {
  readonly handle: SopEditorHandle;
  readonly commands: DraftCloudCommands;
  readonly cloud: DraftCloud;
}

/** The toolbar's cloud buttons of a draft: upload or update its cloud copy, open it, share and publish it. */
export function DraftCloudActions({ handle, commands, cloud }: DraftCloudActionsProps) {
  const { status: account, host, signIn } = useCloud();
  const navigate = useNavigate();
  const [progress, setProgress] = useState<string | null>(null);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [dialog, setDialog] = useState<Dialog>(null);
  const { link, status } = cloud;

  const upload = async (force: boolean) => {
    setProgress('Uploading…');
    try {
      await handle.flush();
      const reply = await upload_draft(commands, handle.doc, force, (done, total) => setProgress(total === 0 ? 'Uploading…' : `Uploading ${done} of ${total}…`));
      if (reply.status === 'conflict') {
        setConfirmation({ text: UPLOAD_CONFLICT, confirm: 'Replace on Vantorix', run: () => void upload(true) });
      } else if (reply.status === 'gone') {
        toast.error(reply.message);
      } else {
        cloud.linked(reply.link);
        toast.success(UPLOADED);
      }
    } catch (error) {
      toast.error(failure_text(error, UPLOAD_FAILED));
    } finally {
      setProgress(null);
    }
  };
  const ops = link === null ? null : draft_cloud_ops(commands, link.sopId);
  const failure = (error: unknown, fallback: string) => failure_text(error, fallback);

  return (
    <>
      <Button
        variant="ghost"
        size="sm"
        disabled={progress !== null}
        data-cloud-upload
        onClick={() => (account === 'signedIn' ? void upload(false) : signIn())}
      >
        {progress === null ? <CloudUpload /> : <Spinner size="sm" />}
        {progress ?? (link === null ? 'Upload to Vantorix' : 'Update on Vantorix')}
      </Button>
      {link !== null && status !== null && (
        <>
          <Button
            variant="ghost"
            size="sm"
            title={cloud.site === 'off' ? SITE_OFF : 'Open the cloud copy'}
            disabled={cloud.site === 'off'}
            onClick={() => navigate({ name: 'guide', id: link.sopId })}
          >
            <ExternalLink /> Open
          </Button>
          <Button variant="ghost" size="sm" onClick={() => setDialog('share')}>
            {status.access === 'private' ? <Lock /> : <Link2 />} Share
          </Button>
          <Button variant="ghost" size="sm" onClick={() => setDialog('publish')}>
            <Send /> Publish
          </Button>
        </>
      )}
      {dialog === 'share' && status !== null && ops !== null && (
        <GuideShareDialog
          status={status}
          title={handle.doc.title}
          findings={check_guide_document(handle.doc)}
          origin={host.publicOrigin ?? window.location.origin}
          ops={ops}
          failureText={failure}
          flush={handle.flush}
          onChanged={cloud.refresh}
          copy={(text) => host.copyText(text)}
          open={(url) => void host.openUrl(url)}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === 'publish' && status !== null && ops !== null && (
        <GuidePublishDialog
          status={status}
          findings={check_guide_document(handle.doc)}
          ops={ops}
          failureText={failure}
          flush={handle.flush}
          getRevision={() => status.revision}
          onPublished={cloud.refresh}
          onClose={() => setDialog(null)}
        />
      )}
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
    </>
  );
}

/** The line under the title of a draft with a cloud copy: what viewers see, or that the site shows no guides. */
export function DraftCloudLine({ handle, cloud }: { readonly handle: SopEditorHandle; readonly cloud: DraftCloud }) {
  if (cloud.link === null || cloud.status === null) return null;
  const text = cloud.site === 'off' ? SITE_OFF : publish_status_text(cloud.status, has_local_changes({ fingerprint: cloud.link.fingerprint ?? null }, handle.doc));
  return (
    <p className="text-sm text-fg-muted" data-publish-status>
      On Vantorix: {text}
    </p>
  );
}
