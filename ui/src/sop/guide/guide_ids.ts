export * from '../../common/guide/guide_ids';
