import type { GuideAccess } from './guide_cloud_model';

/** A cloud guide's sharing and publishing, through the core (a draft's copy) or the backend client (the cloud screen). */
export interface GuideCloudOps {
  setAccess(change: { readonly access: GuideAccess; readonly allowEmbed?: boolean; readonly allowDownload?: boolean }): Promise<unknown>;
  regenerateLink(): Promise<unknown>;
  setPassword(password: string | null): Promise<unknown>;
  /** Resolves with the backend's reply, which names the new `version`. */
  publish(changeNote: string, expectedRevision: number): Promise<unknown>;
}

/** The sentence of a failed call: the backend's own, or the action's fallback. */
export type FailureText = (error: unknown, fallback: string) => string;
